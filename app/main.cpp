/*
 * Parses the command line before any application object exists, then runs the command its action
 * names and returns that command's exit status.
 */
#include "app/command_line.h"
#include "app/export_command.h"
#include "app/record_command.h"
#include "app/table_command.h"
#include "app/view_command.h"
#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // setApplicationVersion is static, so --version, handled later, can read it before any object
    // exists.
    QCoreApplication::setApplicationVersion(QStringLiteral(TABLOOM_VERSION));
    CommandLine commandLine;
    const StartOptions options = commandLine.Parse(ArgumentList(argc, argv));
    switch (options.action) {
    case StartAction::RecordDialog:
        return RunRecordDialog(argc, argv, options);
    case StartAction::View:
        return RunView(argc, argv, options);
    case StartAction::ExportPage:
        return RunExportPage(options);
    case StartAction::PublishTable:
        return RunPublishTable(options);
    case StartAction::ExportCsv:
        return RunExportCsv(options);
    case StartAction::Help: {
        QCoreApplication application(argc, argv);
        // showHelp and showVersion never return, so neither case falls through.
        commandLine.ShowHelp();
    }
    case StartAction::Version: {
        QCoreApplication application(argc, argv);
        commandLine.ShowVersion();
    }
    case StartAction::Error:
        break;
    }
    // Status 2 marks a mistake on the command line, apart from the 1 that a failed command
    // returns.
    std::fprintf(stderr, "tabloom: %s\n%s\n", qPrintable(options.error), qPrintable(LoadString(IDS_CLI_TRY_HELP)));
    return 2;
}
