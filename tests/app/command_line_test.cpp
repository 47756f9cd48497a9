/*
 * Checks CommandLine::Parse against a table of argument lists. Each ParseCase gives the arguments,
 * the StartAction they must yield and the StartOptions fields that matter for that action. The one
 * parameterised test puts a program name in front, parses, and compares the action. It then checks
 * only the fields the expected action uses, so the parser may leave the fields of other modes at
 * any value. Error cases require only a fragment of the error text, not the whole message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// The fields are filled by position in the brace lists below, so reordering them shifts every
// case. For example, ChooseFolder reaches chooseFolder only by passing the placeholders {}, true,
// 0, {} first.
struct ParseCase
{
    // Used as the gtest parameter name and by PrintTo, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    QStringList arguments;
    StartAction action;
    // Compared for RecordDialog, View and the three file actions. "." is what --view or an export
    // without a FOLDER must give, while a bare start ("Nothing") keeps it empty.
    QString folder = {};
    // Defaults to true so View cases without --no-browser need not state it; compared only for
    // View.
    bool openBrowser = true;
    // 0 means no --port was given: ViewAlone expects 0, NoBrowserAndPort expects 8080. PortZero
    // and PortTooLarge show that only 1 to 65535 is accepted.
    quint16 port = 0;
    // For errors: a piece of what the person is told.
    QString errorPart = {};
    // Expected only for RecordDialog; --choose-folder sets it, and it is refused together with a
    // FOLDER or --view.
    bool chooseFolder = false;
    QString file = {};
    // Expected column order for --publish. "3,1,2" must come back as ColumnChoice{3, 1, 2, 0},
    // padded with 0, while one number, five numbers or a 0 are refused.
    std::optional<ColumnChoice> columns = {};
    // The separator as a character: "semicolon" gives ';' and "tab" gives '\t'; "pipe" is refused.
    std::optional<char> delimiter = {};
    // Left empty unless --encoding is given; the cases name "windows-1252" and "UTF-16" as
    // accepted and "latin9" as refused.
    std::optional<TextEncoding> encoding = {};
};

// gtest finds this overload through argument-dependent lookup, so a failing case is reported by
// its name.
void PrintTo(const ParseCase& parseCase, std::ostream* out)
{
    *out << parseCase.name;
}

// An empty fixture; it only binds ParseCase as the parameter type of TEST_P.
class CommandLineTest : public testing::TestWithParam<ParseCase>
{
};

// The checks are grouped by action because StartOptions holds the fields of every mode, and each
// case states values only for its own mode.
TEST_P(CommandLineTest, ParsesIntoWhatTheStartAsksFor)
{
    const ParseCase& c = GetParam();
    CommandLine commandLine;
    // The argument list includes the program name first, as argv does, so "tabloom" must not be
    // taken for a FOLDER. Every case lists only what follows it.
    const StartOptions options = commandLine.Parse(QStringList{"tabloom"} + c.arguments);
    // Streaming the parser's error text means a case that wrongly ends in Error shows why.
    EXPECT_EQ(options.action, c.action) << options.error.toStdString();
    if (c.action == StartAction::RecordDialog) {
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.chooseFolder, c.chooseFolder);
    }
    if (c.action == StartAction::View) {
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.openBrowser, c.openBrowser);
        EXPECT_EQ(options.port, c.port);
    }
    if (c.action == StartAction::ExportPage || c.action == StartAction::PublishTable || c.action == StartAction::ExportCsv) {
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.file, c.file);
    }
    if (c.action == StartAction::PublishTable) {
        EXPECT_EQ(options.columns, c.columns);
        EXPECT_EQ(options.delimiter, c.delimiter);
        EXPECT_EQ(options.encoding, c.encoding);
    }
    // Only a fragment is compared, so the wording around it can change. For example, UnknownOption
    // needs only "bogus" in the text.
    if (c.action == StartAction::Error) {
        EXPECT_TRUE(options.error.contains(c.errorPart)) << options.error.toStdString();
    }
}

// The cases pin the parser's rules. Options and the FOLDER may come in any order, and an option
// value may follow as the next argument or after "=". --help wins even over --view. --no-browser
// and --port need --view; --columns, --delimiter and --encoding need --publish. There is at most
// one FOLDER, and never an empty one. Each pairing tried of --view, --export-page, --publish,
// --export-csv and --choose-folder is refused. A refused value is quoted in the message, e.g. not
// "65536".
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        ParseCase{"Nothing", {}, StartAction::RecordDialog},
        ParseCase{"Help", {"--help"}, StartAction::Help},
        ParseCase{"ShortHelp", {"-h"}, StartAction::Help},
        ParseCase{"Version", {"--version"}, StartAction::Version},
        ParseCase{"HelpWinsOverView", {"--view", "--help"}, StartAction::Help},
        ParseCase{"ViewAlone", {"--view"}, StartAction::View, "."},
        ParseCase{"ViewAFolder", {"--view", "/srv/records"}, StartAction::View, "/srv/records"},
        ParseCase{"FolderFirst", {"records", "--view"}, StartAction::View, "records"},
        ParseCase{"NoBrowserAndPort", {"--view", "--no-browser", "--port", "8080"}, StartAction::View, ".", false, 8080},
        ParseCase{"PortWithEquals", {"--port=65535", "--view", "x"}, StartAction::View, "x", true, 65535},
        ParseCase{"UnknownOption", {"--bogus"}, StartAction::Error, {}, true, 0, "bogus"},
        ParseCase{"Folder", {"records"}, StartAction::RecordDialog, "records"},
        ParseCase{"ChooseFolder", {"--choose-folder"}, StartAction::RecordDialog, {}, true, 0, {}, true},
        ParseCase{"FolderAndChooseFolder", {"records", "--choose-folder"}, StartAction::Error, {}, true, 0, "not both"},
        ParseCase{"ChooseFolderWithView", {"--view", "--choose-folder"}, StartAction::Error, {}, true, 0,
                  "--choose-folder does not go with --view"},
        ParseCase{"TwoFoldersWithoutView", {"a", "b"}, StartAction::Error, {}, true, 0, "Only one FOLDER"},
        ParseCase{"EmptyFolder", {""}, StartAction::Error, {}, true, 0, "There is no folder \"\""},
        ParseCase{"FolderWithNoBrowser", {"records", "--no-browser"}, StartAction::Error, {}, true, 0,
                  "--no-browser goes with --view"},
        ParseCase{"NoBrowserWithoutView", {"--no-browser"}, StartAction::Error, {}, true, 0, "--no-browser goes with --view"},
        ParseCase{"PortWithoutView", {"--port", "80"}, StartAction::Error, {}, true, 0, "--port goes with --view"},
        ParseCase{"TwoFolders", {"--view", "a", "b"}, StartAction::Error, {}, true, 0, "Only one FOLDER"},
        ParseCase{"PortZero", {"--view", "--port", "0"}, StartAction::Error, {}, true, 0, "not \"0\""},
        ParseCase{"PortTooLarge", {"--view", "--port", "65536"}, StartAction::Error, {}, true, 0, "not \"65536\""},
        ParseCase{"PortNotANumber", {"--view", "--port", "http"}, StartAction::Error, {}, true, 0, "not \"http\""},
        ParseCase{"PortNegative", {"--view", "--port=-1"}, StartAction::Error, {}, true, 0, "not \"-1\""},
        ParseCase{"ExportPage", {"--export-page", "page.htm"}, StartAction::ExportPage, ".", true, 0, {}, false, "page.htm"},
        ParseCase{"ExportPageOfAFolder", {"records", "--export-page=page.htm"}, StartAction::ExportPage, "records", true, 0, {}, false,
                  "page.htm"},
        ParseCase{"ExportPageWithView", {"--export-page", "p.htm", "--view"}, StartAction::Error, {}, true, 0,
                  "--view does not go with --export-page"},
        ParseCase{"ExportPageWithChooseFolder", {"--export-page", "p.htm", "--choose-folder"}, StartAction::Error, {}, true, 0,
                  "--choose-folder does not go with --export-page"},
        ParseCase{"ExportPageWithPort", {"--export-page", "p.htm", "--port", "80"}, StartAction::Error, {}, true, 0,
                  "--port does not go with --export-page"},
        ParseCase{"ExportPageWithoutFile", {"--export-page"}, StartAction::Error, {}, true, 0, "export-page"},
        ParseCase{"ExportPageToAnEmptyName", {"--export-page", ""}, StartAction::Error, {}, true, 0, "needs the name of the file"},
        ParseCase{"ExportPageOfTwoFolders", {"--export-page", "p.htm", "a", "b"}, StartAction::Error, {}, true, 0, "Only one FOLDER"},
        ParseCase{"PortWithoutValue", {"--view", "--port"}, StartAction::Error, {}, true, 0, "port"},
        ParseCase{"Publish", {"--publish", "list.csv"}, StartAction::PublishTable, ".", true, 0, {}, false, "list.csv"},
        ParseCase{"PublishIntoAFolderWithEverythingSaid",
                  {"--publish", "list.txt", "site", "--columns", "3,1,2", "--delimiter", "semicolon", "--encoding", "windows-1252"},
                  StartAction::PublishTable, "site", true, 0, {}, false, "list.txt", ColumnChoice{3, 1, 2, 0}, ';',
                  TextEncoding::Windows1252},
        ParseCase{"PublishTabSeparatedUtf16", {"--publish=l.txt", "--delimiter=tab", "--encoding=UTF-16", "--columns=4,3,2,1"},
                  StartAction::PublishTable, ".", true, 0, {}, false, "l.txt", ColumnChoice{4, 3, 2, 1}, '\t', TextEncoding::Utf16},
        ParseCase{"PublishWithoutFile", {"--publish", ""}, StartAction::Error, {}, true, 0, "--publish needs the name"},
        ParseCase{"PublishOfTwoFolders", {"--publish", "l.csv", "a", "b"}, StartAction::Error, {}, true, 0, "Only one FOLDER"},
        ParseCase{"PublishWithView", {"--publish", "l.csv", "--view"}, StartAction::Error, {}, true, 0, "--view does not go with --publish"},
        ParseCase{"PublishWithExportCsv", {"--publish", "l.csv", "--export-csv", "o.csv"}, StartAction::Error, {}, true, 0,
                  "--export-csv does not go with --publish"},
        ParseCase{"OneColumn", {"--publish", "l.csv", "--columns", "1"}, StartAction::Error, {}, true, 0, "not \"1\""},
        ParseCase{"FiveColumns", {"--publish", "l.csv", "--columns", "1,2,3,4,5"}, StartAction::Error, {}, true, 0, "not \"1,2,3,4,5\""},
        ParseCase{"ColumnZero", {"--publish", "l.csv", "--columns", "0,1"}, StartAction::Error, {}, true, 0, "not \"0,1\""},
        ParseCase{"ColumnNotANumber", {"--publish", "l.csv", "--columns", "a,b"}, StartAction::Error, {}, true, 0, "not \"a,b\""},
        ParseCase{"UnknownDelimiter", {"--publish", "l.csv", "--delimiter", "pipe"}, StartAction::Error, {}, true, 0,
                  "--delimiter needs comma, semicolon or tab, not \"pipe\""},
        ParseCase{"UnknownEncoding", {"--publish", "l.csv", "--encoding", "latin9"}, StartAction::Error, {}, true, 0, "not \"latin9\""},
        ParseCase{"ColumnsWithoutPublish", {"--columns", "1,2"}, StartAction::Error, {}, true, 0, "--columns goes with --publish"},
        ParseCase{"EncodingWithExportCsv", {"--export-csv", "o.csv", "--encoding", "UTF-8"}, StartAction::Error, {}, true, 0,
                  "--encoding goes with --publish"},
        ParseCase{"ExportCsv", {"--export-csv", "o.csv", "site"}, StartAction::ExportCsv, "site", true, 0, {}, false, "o.csv"},
        ParseCase{"ExportCsvOfTheCurrentFolder", {"--export-csv", "o.csv"}, StartAction::ExportCsv, ".", true, 0, {}, false, "o.csv"},
        ParseCase{"ExportCsvWithoutFile", {"--export-csv", ""}, StartAction::Error, {}, true, 0, "--export-csv needs the name"},
        ParseCase{"ExportCsvWithExportPage", {"--export-csv", "o.csv", "--export-page", "p.htm"}, StartAction::Error, {}, true, 0,
                  "--export-page does not go with --export-csv"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

} // namespace
