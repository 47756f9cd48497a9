#pragma once

#include "table/column_choice.h"
#include "table/text_encoding.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// What a start of the program asks for.
enum class StartAction
{
    RecordDialog,
    View,
    ExportPage,
    PublishTable,
    ExportCsv,
    Help,
    Version,
    Error,
};

struct StartOptions
{
    StartAction action = StartAction::RecordDialog;
    // RecordDialog: the folder Finish writes to and whose published table opens again; empty for
    // "tabloom" alone, which writes into the current folder and reads nothing.
    // View: the folder to serve, the browser to open or not, and the port (0: the system's choice).
    QString folder;
    // RecordDialog: ask for the folder in a folder chooser first.
    bool chooseFolder = false;
    bool openBrowser = true;
    // ExportPage: the file to save the page for today's browsers as, from the page in folder.
    // PublishTable: the table file to publish into folder. ExportCsv: the CSV file to save the
    // records published in folder as.
    QString file;
    // PublishTable: the file's columns that become categories 1 to 4, and its delimiter and
    // encoding; what is not given is guessed.
    std::optional<ColumnChoice> columns;
    std::optional<char> delimiter;
    std::optional<TextEncoding> encoding;
    quint16 port = 0;
    // Error: what was wrong, in words for the person who typed the command.
    QString error;
};

// The program's command line. "tabloom" alone opens the record dialog as it always did;
// "tabloom FOLDER" and "tabloom --choose-folder" open it on a folder, reading what was published there;
// "tabloom --view [FOLDER] [--no-browser] [--port N]" shows a published folder in the browser;
// "tabloom --export-page FILE [FOLDER]" saves its page as one file for today's browsers;
// "tabloom --publish FILE [FOLDER] [--columns LIST] [--delimiter D] [--encoding E]" publishes a
// CSV or tab-separated table; "tabloom --export-csv FILE [FOLDER]" saves the published records as CSV.
// Parsing looks at no file and starts nothing, so it is done before any application object
// exists: which one the program needs depends on the answer.
class CommandLine
{
public:
    CommandLine();

    // The arguments as the program got them, its own name first.
    StartOptions Parse(const QStringList& arguments);

    // Print to standard output and end the process; they need an application object.
    [[noreturn]] void ShowHelp();
    [[noreturn]] void ShowVersion();

private:
    StartOptions RecordDialogOptions(const QStringList& folders) const;
    StartOptions ExportPageOptions(const QStringList& folders) const;
    StartOptions PublishTableOptions(const QStringList& folders) const;
    StartOptions ExportCsvOptions(const QStringList& folders) const;
    // An error naming the first of options given, or nothing when none is.
    std::optional<StartOptions> RefuseOptions(std::initializer_list<const QCommandLineOption*> options, unsigned messageId,
                                              const QString& action) const;
    StartOptions Error(const QString& error) const;

    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_versionOption;
    QCommandLineOption m_viewOption;
    QCommandLineOption m_noBrowserOption;
    QCommandLineOption m_portOption;
    QCommandLineOption m_chooseFolderOption;
    QCommandLineOption m_exportPageOption;
    QCommandLineOption m_publishOption;
    QCommandLineOption m_exportCsvOption;
    QCommandLineOption m_columnsOption;
    QCommandLineOption m_delimiterOption;
    QCommandLineOption m_encodingOption;
};

// The arguments of main() as text, the way QCoreApplication::arguments() would give them.
QStringList ArgumentList(int argc, char* argv[]);
