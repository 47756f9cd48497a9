/*
 * Turns the program's arguments into one StartOptions naming an action and its settings, reading
 * no file. The constructor registers every option with m_parser. Parse runs the parser once and
 * then decides by precedence: help, version, --publish, --export-csv, --export-page, then --view
 * or the record dialog. Each action has a helper that refuses options foreign to it and fills
 * folder and file. Every refusal comes back as an Error action holding the message, so the caller
 * only switches on action.
 */
#include "command_line.h"

#include "res/resource.h"
#include "table/table_reader.h"
#include "toolkit/string_resources.h"

#include <limits>
#include <vector>

namespace {

// Every other field keeps its StartOptions default, e.g. openBrowser true and port 0, which
// actions that do not use them ignore.
StartOptions WithAction(StartAction action)
{
    StartOptions options;
    options.action = action;
    return options;
}

// "3,1,2": two to four column numbers from 1 up, for categories 1 to 4 in order.
std::optional<ColumnChoice> ColumnList(const QString& text)
{
    // E.g. "3,1,2" gives three parts, filling categories 1 to 3; "3" or "1,2,3,4,5" are refused by
    // their count.
    const QStringList numbers = text.split(u',');
    if (numbers.size() < 2 || numbers.size() > 4)
        return std::nullopt;
    ColumnChoice choice {};
    for (qsizetype index = 0; index < numbers.size(); ++index) {
        bool isNumber = false;
        // An empty part, as in "3,,1", fails the conversion; 0 is refused because column numbers
        // start at 1.
        choice[static_cast<std::size_t>(index)] = numbers[index].toUInt(&isNumber);
        if (!isNumber || choice[static_cast<std::size_t>(index)] == 0)
            return std::nullopt;
    }
    return choice;
}

} // namespace

// m_versionOption comes from addVersionOption, which needs m_parser built first; members are
// initialised in declaration order, and m_parser is declared before the options. A value name such
// as "N" or "FILE" makes an option take a value.
CommandLine::CommandLine()
    : m_helpOption({QStringLiteral("h"), QStringLiteral("help")}, LoadString(IDS_CLI_HELP))
    , m_versionOption(m_parser.addVersionOption())
    , m_viewOption(QStringLiteral("view"), LoadString(IDS_CLI_VIEW))
    , m_noBrowserOption(QStringLiteral("no-browser"), LoadString(IDS_CLI_NO_BROWSER))
    , m_portOption(QStringLiteral("port"), LoadString(IDS_CLI_PORT), QStringLiteral("N"))
    , m_chooseFolderOption(QStringLiteral("choose-folder"), LoadString(IDS_CLI_CHOOSE_FOLDER))
    , m_exportPageOption(QStringLiteral("export-page"), LoadString(IDS_CLI_EXPORT_PAGE), QStringLiteral("FILE"))
    , m_publishOption(QStringLiteral("publish"), LoadString(IDS_CLI_PUBLISH), QStringLiteral("FILE"))
    , m_exportCsvOption(QStringLiteral("export-csv"), LoadString(IDS_CLI_EXPORT_CSV), QStringLiteral("FILE"))
    , m_columnsOption(QStringLiteral("columns"), LoadString(IDS_CLI_COLUMNS), QStringLiteral("LIST"))
    , m_delimiterOption(QStringLiteral("delimiter"), LoadString(IDS_CLI_DELIMITER), QStringLiteral("D"))
    , m_encodingOption(QStringLiteral("encoding"), LoadString(IDS_CLI_ENCODING), QStringLiteral("E"))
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
    m_parser.addOption(m_publishOption);
    m_parser.addOption(m_columnsOption);
    m_parser.addOption(m_delimiterOption);
    m_parser.addOption(m_encodingOption);
    m_parser.addOption(m_exportCsvOption);
    // "[FOLDER]" is only what the help shows; the parser accepts any number of positional
    // arguments, and Parse refuses more than one.
    m_parser.addPositionalArgument(QStringLiteral("FOLDER"), LoadString(IDS_CLI_FOLDER), QStringLiteral("[FOLDER]"));
}

StartOptions CommandLine::Parse(const QStringList& arguments)
{
    // Fails for an unknown option or for an option missing its value, e.g. "--port" at the end;
    // Qt's own message is passed on.
    if (!m_parser.parse(arguments))
        return Error(m_parser.errorText());
    // Help and version win over everything else given, so "--view --help" only prints help.
    if (m_parser.isSet(m_helpOption))
        return WithAction(StartAction::Help);
    if (m_parser.isSet(m_versionOption))
        return WithAction(StartAction::Version);

    const QStringList folders = m_parser.positionalArguments();
    if (folders.size() > 1)
        return Error(LoadString(IDS_CLI_ONE_FOLDER));
    if (m_parser.isSet(m_publishOption))
        return PublishTableOptions(folders);
    // Reached only without --publish, the one action that may use these three options; the first
    // of them given is named, and the empty action is passed as the message's second argument.
    if (const auto refused = RefuseOptions({&m_columnsOption, &m_delimiterOption, &m_encodingOption}, IDS_CLI_PUBLISH_ONLY, {}))
        return *refused;
    // --export-csv comes before --export-page, so with both given the CSV export runs and refuses
    // --export-page.
    if (m_parser.isSet(m_exportCsvOption))
        return ExportCsvOptions(folders);
    if (m_parser.isSet(m_exportPageOption))
        return ExportPageOptions(folders);
    // Without --view the result is the record dialog, which refuses the options that only --view
    // uses.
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
        // E.g. "70000" is over 65535 and is refused; "0" is refused too, though port 0 in
        // StartOptions means the system's choice, which is reached only by leaving --port out.
        if (!isNumber || number == 0 || number > std::numeric_limits<quint16>::max())
            return Error(LoadString(IDS_CLI_BAD_PORT, {port}));
        options.port = static_cast<quint16>(number);
    }
    return options;
}

void CommandLine::ShowHelp()
{
    // Prints the help text and exits the process with status 0; it does not return.
    m_parser.showHelp(0);
}

void CommandLine::ShowVersion()
{
    m_parser.showVersion();
}

StartOptions CommandLine::ExportPageOptions(const QStringList& folders) const
{
    // Only these four are checked: --publish and --export-csv never get here because Parse handles
    // them first, and the publish-only options were already refused.
    for (const auto& [option, name] : {std::pair{&m_viewOption, QStringLiteral("--view")},
                                       std::pair{&m_noBrowserOption, QStringLiteral("--no-browser")},
                                       std::pair{&m_portOption, QStringLiteral("--port")},
                                       std::pair{&m_chooseFolderOption, QStringLiteral("--choose-folder")}}) {
        if (m_parser.isSet(*option))
            return Error(LoadString(IDS_CLI_NOT_WITH_EXPORT, {name}));
    }
    StartOptions options = WithAction(StartAction::ExportPage);
    options.file = m_parser.value(m_exportPageOption);
    // Qt gives an empty value for "--export-page=", which is refused here.
    if (options.file.isEmpty())
        return Error(LoadString(IDS_CLI_EXPORT_NEEDS_FILE));
    options.folder = folders.isEmpty() ? QStringLiteral(".") : folders.front();
    return options;
}

StartOptions CommandLine::PublishTableOptions(const QStringList& folders) const
{
    if (const auto refused = RefuseOptions({&m_viewOption, &m_noBrowserOption, &m_portOption, &m_chooseFolderOption,
                                            &m_exportPageOption, &m_exportCsvOption},
                                           IDS_CLI_NOT_WITH, QStringLiteral("--publish")))
        return *refused;
    StartOptions options = WithAction(StartAction::PublishTable);
    options.file = m_parser.value(m_publishOption);
    if (options.file.isEmpty())
        return Error(LoadString(IDS_CLI_PUBLISH_NEEDS_FILE));
    options.folder = folders.isEmpty() ? QStringLiteral(".") : folders.front();
    if (m_parser.isSet(m_columnsOption)) {
        // A list that ColumnList refuses is reported as typed, e.g. "1,0".
        options.columns = ColumnList(m_parser.value(m_columnsOption));
        if (!options.columns)
            return Error(LoadString(IDS_CLI_BAD_COLUMNS, {m_parser.value(m_columnsOption)}));
    }
    if (m_parser.isSet(m_delimiterOption)) {
        // A name for which DelimiterNamed gives nothing is reported as typed; the encoding below
        // is checked the same way.
        options.delimiter = DelimiterNamed(m_parser.value(m_delimiterOption).toStdString());
        if (!options.delimiter)
            return Error(LoadString(IDS_CLI_BAD_DELIMITER, {m_parser.value(m_delimiterOption)}));
    }
    if (m_parser.isSet(m_encodingOption)) {
        options.encoding = EncodingNamed(m_parser.value(m_encodingOption).toStdString());
        if (!options.encoding)
            return Error(LoadString(IDS_CLI_BAD_ENCODING, {m_parser.value(m_encodingOption)}));
    }
    return options;
}

StartOptions CommandLine::ExportCsvOptions(const QStringList& folders) const
{
    // --publish is not in the list, since Parse sends it elsewhere first.
    if (const auto refused = RefuseOptions({&m_viewOption, &m_noBrowserOption, &m_portOption, &m_chooseFolderOption, &m_exportPageOption},
                                           IDS_CLI_NOT_WITH, QStringLiteral("--export-csv")))
        return *refused;
    StartOptions options = WithAction(StartAction::ExportCsv);
    options.file = m_parser.value(m_exportCsvOption);
    if (options.file.isEmpty())
        return Error(LoadString(IDS_CLI_EXPORT_CSV_NEEDS_FILE));
    options.folder = folders.isEmpty() ? QStringLiteral(".") : folders.front();
    return options;
}

std::optional<StartOptions> CommandLine::RefuseOptions(std::initializer_list<const QCommandLineOption*> options, unsigned messageId,
                                                       const QString& action) const
{
    for (const QCommandLineOption* option : options) {
        // The option's last name, with "--" in front, names it: "columns" becomes "--columns".
        if (m_parser.isSet(*option))
            return Error(LoadString(messageId, {QStringLiteral("--") + option->names().constLast(), action}));
    }
    return std::nullopt;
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
    // value(0) gives an empty folder when none is named, which the record dialog takes as the
    // current folder, reading nothing.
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
    // argv[0] is kept because QCommandLineParser takes the first argument as the program's name;
    // each argument is decoded from the local 8-bit encoding.
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}
