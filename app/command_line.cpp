#include "command_line.h"

#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <limits>
#include <vector>

namespace {

StartOptions WithAction(StartAction action)
{
    StartOptions options;
    options.action = action;
    return options;
}

} // namespace

CommandLine::CommandLine()
    : m_helpOption({QStringLiteral("h"), QStringLiteral("help")}, LoadString(IDS_CLI_HELP))
    , m_versionOption(m_parser.addVersionOption())
    , m_viewOption(QStringLiteral("view"), LoadString(IDS_CLI_VIEW))
    , m_noBrowserOption(QStringLiteral("no-browser"), LoadString(IDS_CLI_NO_BROWSER))
    , m_portOption(QStringLiteral("port"), LoadString(IDS_CLI_PORT), QStringLiteral("N"))
    , m_chooseFolderOption(QStringLiteral("choose-folder"), LoadString(IDS_CLI_CHOOSE_FOLDER))
    , m_exportPageOption(QStringLiteral("export-page"), LoadString(IDS_CLI_EXPORT_PAGE), QStringLiteral("FILE"))
{
    m_parser.setApplicationDescription(LoadString(IDS_CLI_DESCRIPTION));
    // Qt's own --help-all would list options of Qt that are read only by an application object,
    // which does not exist yet when the command line is parsed.
    m_parser.addOption(m_helpOption);
    m_parser.addOption(m_viewOption);
    m_parser.addOption(m_noBrowserOption);
    m_parser.addOption(m_portOption);
    m_parser.addOption(m_chooseFolderOption);
    m_parser.addOption(m_exportPageOption);
    m_parser.addPositionalArgument(QStringLiteral("FOLDER"), LoadString(IDS_CLI_FOLDER), QStringLiteral("[FOLDER]"));
}

StartOptions CommandLine::Parse(const QStringList& arguments)
{
    if (!m_parser.parse(arguments))
        return Error(m_parser.errorText());
    if (m_parser.isSet(m_helpOption))
        return WithAction(StartAction::Help);
    if (m_parser.isSet(m_versionOption))
        return WithAction(StartAction::Version);

    const QStringList folders = m_parser.positionalArguments();
    if (folders.size() > 1)
        return Error(LoadString(IDS_CLI_ONE_FOLDER));
    if (m_parser.isSet(m_exportPageOption))
        return ExportPageOptions(folders);
    if (!m_parser.isSet(m_viewOption)) {
        for (const auto& [given, name] : {std::pair{m_parser.isSet(m_noBrowserOption), QStringLiteral("--no-browser")},
                                          std::pair{m_parser.isSet(m_portOption), QStringLiteral("--port")}}) {
            if (given)
                return Error(LoadString(IDS_CLI_VIEW_ONLY, {name}));
        }
        return RecordDialogOptions(folders);
    }
    if (m_parser.isSet(m_chooseFolderOption))
        return Error(LoadString(IDS_CLI_NOT_WITH_VIEW, {QStringLiteral("--choose-folder")}));

    StartOptions options = WithAction(StartAction::View);
    options.folder = folders.isEmpty() ? QStringLiteral(".") : folders.front();
    options.openBrowser = !m_parser.isSet(m_noBrowserOption);
    if (m_parser.isSet(m_portOption)) {
        const QString port = m_parser.value(m_portOption);
        bool isNumber = false;
        const uint number = port.toUInt(&isNumber);
        if (!isNumber || number == 0 || number > std::numeric_limits<quint16>::max())
            return Error(LoadString(IDS_CLI_BAD_PORT, {port}));
        options.port = static_cast<quint16>(number);
    }
    return options;
}

void CommandLine::ShowHelp()
{
    m_parser.showHelp(0);
}

void CommandLine::ShowVersion()
{
    m_parser.showVersion();
}

StartOptions CommandLine::ExportPageOptions(const QStringList& folders) const
{
    for (const auto& [option, name] : {std::pair{&m_viewOption, QStringLiteral("--view")},
                                       std::pair{&m_noBrowserOption, QStringLiteral("--no-browser")},
                                       std::pair{&m_portOption, QStringLiteral("--port")},
                                       std::pair{&m_chooseFolderOption, QStringLiteral("--choose-folder")}}) {
        if (m_parser.isSet(*option))
            return Error(LoadString(IDS_CLI_NOT_WITH_EXPORT, {name}));
    }
    StartOptions options = WithAction(StartAction::ExportPage);
    options.file = m_parser.value(m_exportPageOption);
    if (options.file.isEmpty())
        return Error(LoadString(IDS_CLI_EXPORT_NEEDS_FILE));
    options.folder = folders.isEmpty() ? QStringLiteral(".") : folders.front();
    return options;
}

StartOptions CommandLine::RecordDialogOptions(const QStringList& folders) const
{
    const bool chooseFolder = m_parser.isSet(m_chooseFolderOption);
    if (chooseFolder && !folders.isEmpty())
        return Error(LoadString(IDS_CLI_FOLDER_OR_CHOOSE));
    // An empty FOLDER names no folder; taken as none, Finish would write into the current one.
    if (!folders.isEmpty() && folders.front().isEmpty())
        return Error(LoadString(IDS_CLI_NO_FOLDER, {QStringLiteral("\"\"")}));
    StartOptions options = WithAction(StartAction::RecordDialog);
    options.folder = folders.value(0);
    options.chooseFolder = chooseFolder;
    return options;
}

StartOptions CommandLine::Error(const QString& error) const
{
    StartOptions options = WithAction(StartAction::Error);
    options.error = error;
    return options;
}

QStringList ArgumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}
