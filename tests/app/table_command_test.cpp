/*
 * Runs tabloom --publish and --export-csv as a separate process with no display and compares what
 * lands on disk with what Publish writes in-process for the same records. PublishedFiles builds
 * that expectation in a throwaway folder, while FilesOf and FilesAndTimes snapshot a target folder
 * before and after a run. Refusals, write failures and an interrupt must leave an earlier
 * publication exactly as it was, down to its modification times. Export cases check the CSV bytes,
 * the round trip back through --publish, and the error messages.
 */
#include "publish/publish.h"
#include "res/published_files.h"
#include "table/csv_text.h"
#include "tabloom_process.h"
#include "tests/support/test_folder.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

using namespace std::string_literals;

namespace {

QString PathArgument(const std::filesystem::path& path)
{
    // The path's native string becomes one command-line argument; no quoting is needed because
    // QProcess passes each list item as is.
    return QString::fromStdString(path.string());
}

// The eight files as Publish writes them for records and captions.
std::map<std::string, std::string> PublishedFiles(const std::vector<Record>& records, const Captions& captions)
{
    // Publishing into a separate temporary folder keeps the expectation apart from the folder the
    // program under test writes to.
    TemporaryFolder folder;
    Publish(records, captions, folder.Path());
    std::map<std::string, std::string> files;
    // Only the names listed in res::kPublishedFiles are read, so the map holds exactly those keys;
    // the content type in each entry is not used here.
    for (const auto& [name, contentType] : res::kPublishedFiles)
        files[name] = ReadFile(folder / name);
    return files;
}

std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    // Not recursive; it takes every entry directly in folder, so any extra or leftover file makes
    // a map comparison with PublishedFiles fail.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// name labels the case; table is the raw bytes of the file, options are extra arguments after the
// target folder, and captions and records are what the file should publish as, with each row
// padded to four cells with empty strings.
struct PublishCase
{
    const char* name;
    std::string table;
    QStringList options;
    Captions captions;
    std::vector<Record> records;
};

void PrintTo(const PublishCase& publishCase, std::ostream* out)
{
    *out << publishCase.name;
}

class PublishTableTest : public testing::TestWithParam<PublishCase>
{
protected:
    TemporaryFolder source;
    TemporaryFolder target;
};

TEST_P(PublishTableTest, WritesTheEightFilesOfTheTableWithoutADisplayAndSaysNothing)
{
    const PublishCase& c = GetParam();
    WriteFile(source / "table.csv", c.table);
    // The options go after the target folder, so the order of options and positional arguments is
    // part of what is tested.
    Tabloom tabloom(QStringList {"--publish", PathArgument(source / "table.csv"), FolderArgument(target)} + c.options);
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    EXPECT_EQ(tabloom.StandardError(), "");
    EXPECT_EQ(tabloom.StandardOutput(), "");
    // Equal maps mean the same file names with the same bytes as an in-memory Publish, so the
    // command line adds nothing and drops nothing.
    EXPECT_EQ(FilesOf(target.Path()), PublishedFiles(c.records, c.captions));
}

// In ColumnsPickedAndOrdered, --columns 6,1,3 takes columns F, A and C in that order; the short
// row "7" fills only column 1, which lands second, giving {"", "7", "", ""}. The "s" suffix in
// DelimiterAndEncodingGiven keeps the embedded NUL bytes of the UTF-16 text, which a plain literal
// would cut at the first one; with tab as delimiter, "a,b" stays one cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishTableTest,
    testing::Values(
        PublishCase {"Csv", "Fruit,Colour\r\nApple,Red\r\n\"Fish, \"\"chips\"\"\",\"two\r\nlines\"\r\n", {},
                     {"Fruit", "Colour", "", ""}, {{"Apple", "Red", "", ""}, {"Fish, \"chips\"", "two\r\nlines", "", ""}}},
        PublishCase {"NamesOnly", "Fruit,Colour,Weight,Price\n", {}, {"Fruit", "Colour", "Weight", "Price"}, {}},
        PublishCase {"SemicolonsInWindows1252Guessed", "Caf\xE9;Prix\r\nCr\xE8me;2,50 \x80\r\n", {},
                     {"Caf\xC3\xA9", "Prix", "", ""}, {{"Cr\xC3\xA8me", "2,50 \xE2\x82\xAC", "", ""}}},
        PublishCase {"ColumnsPickedAndOrdered", "A,B,C,D,E,F\n1,2,3,4,5,6\n7\n", {"--columns", "6,1,3"}, {"F", "A", "C", ""},
                     {{"6", "1", "3", ""}, {"", "7", "", ""}}},
        PublishCase {"DelimiterAndEncodingGiven", "\xFF\xFE" "a\0,\0b\0\t\0c\0\n\0x\0\t\0y\0\n\0"s,
                     {"--delimiter", "tab", "--encoding", "UTF-16"}, {"a,b", "c", "", ""}, {{"x", "y", "", ""}}},
        PublishCase {"Iso8859_15Given", "\xA4;\xBD\n\xE9;x\n", {"--encoding", "ISO-8859-15", "--delimiter", ";"},
                     {"\xE2\x82\xAC", "\xC5\x93", "", ""}, {{"\xC3\xA9", "x", "", ""}}}),
    [](const testing::TestParamInfo<PublishCase>& info) { return info.param.name; });

TEST(PublishTableCurrentFolderTest, PublishesIntoTheCurrentFolderWhenNoneIsNamed)
{
    TemporaryFolder folder;
    WriteFile(folder / "list.csv", "Name,Town\nAnn,Paris\n");
    // No target folder is given, and the working folder is set to the one holding list.csv, so the
    // files must appear beside it; only db.xml is compared.
    Tabloom tabloom({"--publish", "list.csv"}, folder.Path());
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    EXPECT_EQ(ReadFile(folder / "db.xml"), PublishedFiles({{"Ann", "Paris", "", ""}}, {"Name", "Town", "", ""})["db.xml"]);
}

// Records enough that db.xml passes many times through the writer's buffer, with cells that need
// quoting in the CSV, escaping in XML, and line feeds written as CR LF.
std::vector<Record> ManyRecords(std::size_t count)
{
    std::vector<Record> records;
    // The moduli mix the cells: index 0 gets every special case ("two\nlines" and the quoted,
    // comma-holding note), index 1 gets neither; about one record in five has a line feed and one
    // in three a quote.
    for (std::size_t index = 0; index < count; ++index)
        records.push_back({"Record " + std::to_string(index), "Town <" + std::to_string(index % 7) + "> & co",
                           index % 5 == 0 ? "two\nlines" : "", index % 3 == 0 ? "say \"hi\", then" : ""});
    return records;
}

// Four captions fill every column, the most a table may have according to the TooManyColumns
// refusal.
const Captions kManyCaptions {"Name", "Town", "Note", "Said"};

// The names of the files that are in one folder and not the other or differ, for folders whose
// files are too long for a failure to print.
template <class Files>
std::set<std::string> FilesDiffering(const Files& actual, const Files& expected)
{
    // Only names are collected, so a failure prints a short set instead of megabytes; the two
    // loops together catch files that differ, are extra, or are missing.
    std::set<std::string> differing;
    for (const auto& [name, file] : actual)
        if (!expected.contains(name) || expected.at(name) != file)
            differing.insert(name);
    for (const auto& [name, file] : expected)
        if (!actual.contains(name))
            differing.insert(name);
    return differing;
}

TEST(PublishManyRowsTest, WritesTheSameBytesAsPublishingTheRecordsFromMemory)
{
    TemporaryFolder source;
    TemporaryFolder target;
    // RecordsAsCsv writes the CSV that the program then reads back, so this checks that parsing
    // and publishing from a file give the same bytes as publishing from memory.
    const auto records = ManyRecords(60'000);
    WriteFile(source / "table.csv", RecordsAsCsv(kManyCaptions, records));
    Tabloom tabloom({"--publish", PathArgument(source / "table.csv"), FolderArgument(target)});
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    const auto published = FilesOf(target.Path());
    // Guards the purpose of the test: if ManyRecords shrinks so that db.xml stays under 3 MiB, the
    // writer's buffering would no longer be exercised.
    ASSERT_GT(published.at("db.xml").size(), 3u * 1024 * 1024);
    EXPECT_EQ(FilesDiffering(published, PublishedFiles(records, kManyCaptions)), std::set<std::string> {});
}

// Each file right in folder with its bytes and its modification time.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> FilesAndTimes(const std::filesystem::path& folder)
{
    // The modification time is kept alongside the bytes so a file rewritten with identical content
    // still shows up as changed.
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = {ReadFile(entry.path()), entry.last_write_time()};
    return files;
}

// A folder that holds a table published an hour ago.
class PublishOverOlderTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The older table is published before each test; the assertion stops the test if any of
        // its files could not be written.
        ASSERT_TRUE(Publish({{"Kept", "as it was", "", ""}}, {"Old", "Names", "", ""}, target.Path()).notWritten.empty());
        // Every file is backdated by an hour, so any file the program rewrites during the test
        // gets a clearly different time.
        for (const auto& entry : std::filesystem::directory_iterator(target.Path()))
            std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }

    TemporaryFolder source;
    TemporaryFolder target;
    // Each test gets the same 60,000 records, built fresh for every fixture instance.
    const std::vector<Record> records = ManyRecords(60'000);
};

TEST_F(PublishOverOlderTableTest, ATableRefusedInItsLastRowsLeavesTheOlderTableUntouched)
{
    // The bad rows come after 60,000 good ones, so the refusal arrives only once most of the table
    // has been read.
    const std::string table = RecordsAsCsv(kManyCaptions, records);
    const struct
    {
        const char* name;
        std::string lastRows;
        std::string reason;
    } cases[] = {
        {"QuoteNeverClosed", "Last,\"open\r\n", "the quote that opens this cell is never closed."},
        {"TooManyColumns", "a,b,c,d,e\r\n", "has 5 columns, and a table has at most 4"},
    };
    // Both cases run against the same older table; SCOPED_TRACE names the case in any failure, and
    // before is taken again on each pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(source / "table.csv", table + c.lastRows);
        const auto before = FilesAndTimes(target.Path());
        Tabloom tabloom({"--publish", PathArgument(source / "table.csv"), FolderArgument(target)});
        EXPECT_EQ(tabloom.ExitCode(), 1);
        // Only the reason is matched, because the full message also holds the file's path and
        // position.
        EXPECT_TRUE(tabloom.StandardError().contains(QString::fromStdString(c.reason))) << tabloom.StandardError().toStdString();
        EXPECT_EQ(FilesDiffering(FilesAndTimes(target.Path()), before), std::set<std::string> {});
    }
}

// Ctrl+C while a long table is read: the program stops with the shells' status for SIGINT, says
// nothing, and leaves neither a changed table nor the db.xml it was writing beside the old one.
TEST_F(PublishOverOlderTableTest, CtrlCWhileTheTableIsReadLeavesTheOlderTableAndNothingBeside)
{
    // Three million rows of 13 bytes make about 39 MB, enough for the reading to still be going on
    // when the signal arrives.
    std::string table = "Name,Town\r\n";
    for (int row = 0; row < 3'000'000; ++row)
        table += "Record,Town\r\n";
    WriteFile(source / "table.csv", table);
    const auto before = FilesAndTimes(target.Path());
    Tabloom tabloom({"--publish", PathArgument(source / "table.csv"), FolderArgument(target)});
    // The new db.xml appears beside the old one as soon as the reading starts.
    const QDeadlineTimer deadline(kWait);
    // This busy-waits for up to kWait milliseconds for a new file in the target folder, the sign
    // that writing has begun.
    while (FilesIn(target.Path()).size() == before.size() && !deadline.hasExpired()) {
    }
    ASSERT_GT(FilesIn(target.Path()).size(), before.size()) << "no db.xml was being written";
    // The signal is sent only after the new file is seen, so the interrupt lands while reading and
    // writing are under way.
    tabloom.Signal(SIGINT);

    // ExitCode returns -1 when the process was killed by the signal, so the program must handle
    // SIGINT and exit by itself with 128 + 2 = 130.
    EXPECT_EQ(tabloom.ExitCode(), 128 + SIGINT);
    EXPECT_EQ(tabloom.StandardError(), "");
    // Equality with before means the half-written db.xml was removed and no old file was touched,
    // including its time.
    EXPECT_EQ(FilesDiffering(FilesAndTimes(target.Path()), before), std::set<std::string> {});
}

TEST_F(PublishOverOlderTableTest, AWriteFailureNamesTheFileAndLeavesTheOldOneWhole)
{
    WriteFile(source / "table.csv", RecordsAsCsv(kManyCaptions, records));
    const std::string oldRecordData = ReadFile(target / "db.xml");
    // A file size limit, which the program inherits, refuses db.xml midway and lets the small
    // files through.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    // The soft limit of 1,500,000 bytes is below the more than 3 MiB db.xml but above the small
    // files; the hard limit is left unchanged so the old limit can be restored.
    const rlimit limit {1'500'000, previousLimit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    Tabloom tabloom({"--publish", PathArgument(source / "table.csv"), FolderArgument(target)});
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(tabloom.ExitCode(), 1);
    EXPECT_EQ(tabloom.StandardError().toStdString(), "tabloom: These files were not written:\ndb.xml: "s + std::strerror(EFBIG) + "\n");
    auto expected = PublishedFiles(records, kManyCaptions);
    // The expectation is every new file except db.xml, which keeps its old bytes, so all the other
    // files are replaced even though db.xml fails.
    expected["db.xml"] = oldRecordData;
    EXPECT_EQ(FilesDiffering(FilesOf(target.Path()), expected), std::set<std::string> {});
}

struct RefusalCase
{
    const char* name;
    std::string table;
    QStringList options;
    // The message on standard error after "tabloom: ", with {file} for the table file's path.
    std::string message;
    // Defaults to 1 for problems with the table; only the bad option case sets 2.
    int exitCode = 1;
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* out)
{
    *out << refusalCase.name;
}

class PublishRefusalTest : public testing::TestWithParam<RefusalCase>
{
protected:
    TemporaryFolder source;
    TemporaryFolder target;
};

TEST_P(PublishRefusalTest, SaysWhereAndWhyAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    const auto file = source / "table.csv";
    WriteFile(file, c.table);
    // An older publication in the target makes "writes nothing" checkable as "changes nothing".
    Publish({{"Kept", "as it was", "", ""}}, {"Old", "Names", "", ""}, target.Path());
    const auto before = FolderContents(target.Path());
    Tabloom tabloom(QStringList {"--publish", PathArgument(file), FolderArgument(target)} + c.options);
    EXPECT_EQ(tabloom.ExitCode(), c.exitCode);
    std::string expected = c.message;
    // Only the first {file} is replaced; 6 is the length of "{file}".
    if (const auto at = expected.find("{file}"); at != std::string::npos)
        expected.replace(at, 6, file.string());
    // The whole of standard error is compared exactly, line end and any hint included.
    EXPECT_EQ(tabloom.StandardError().toStdString(), expected);
    EXPECT_EQ(FolderContents(target.Path()), before);
}

// Columns count bytes in the line: in "Ann,\"open" the quote is the fifth, in "A\0n" the NUL is
// the second, and in "Caf\xE9" the bad byte is the fourth. In NameMissingInAChosenColumn,
// --columns 3,1 makes the empty third column of the file name 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishRefusalTest,
    testing::Values(
        RefusalCase {"QuoteNeverClosed", "Name,Note\nAnn,\"open\nBob,x\n", {},
                     "tabloom: Tabloom cannot read {file} at line 2, column 5: the quote that opens this cell is never closed.\n"},
        RefusalCase {"NulByte", "Name,Note\nA\0n,x\n"s, {},
                     "tabloom: Tabloom cannot read {file} at line 2, column 2: a NUL byte stands here, so this is a binary file, not a table.\n"},
        RefusalCase {"NotUtf8AsSaid", "Name,Note\nCaf\xE9,x\n", {"--encoding", "utf-8"},
                     "tabloom: Tabloom cannot read {file} at line 2, column 4: this is not UTF-8 text; choose another encoding.\n"},
        RefusalCase {"TooManyColumns", "A,B,C,D,E\n", {},
                     "tabloom: {file} has 5 columns, and a table has at most 4: choose them with --columns, for example --columns 1,2,3,4.\n"},
        RefusalCase {"NoSuchColumn", "A,B,C\n", {"--columns", "1,4"}, "tabloom: {file} has 3 columns; --columns names column 4.\n"},
        RefusalCase {"NoSuchColumnOfOne", "A\n", {"--columns", "1,2"}, "tabloom: {file} has 1 column; --columns names column 2.\n"},
        RefusalCase {"NameMissing", "A,,C\n1,2,3\n", {},
                     "tabloom: Tabloom cannot read {file} at line 1: the first row gives the category names, and name 2 "
                     "(column 2 of the file) is empty; names 1 and 2 are needed.\n"},
        RefusalCase {"NameMissingInAChosenColumn", "A,B,\n", {"--columns", "3,1"},
                     "tabloom: Tabloom cannot read {file} at line 1: the first row gives the category names, and name 1 "
                     "(column 3 of the file) is empty; names 1 and 2 are needed.\n"},
        RefusalCase {"EmptyFile", "", {}, "tabloom: Tabloom cannot read {file}: it holds no rows; its first row must give the category names.\n"},
        RefusalCase {"BadOption", "A,B\n", {"--delimiter", "|"},
                     "tabloom: --delimiter needs comma, semicolon or tab, not \"|\".\nTry \"tabloom --help\".\n", 2}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST(PublishTableFileTest, AMissingFileOrFolderIsNamedWithTheReason)
{
    TemporaryFolder folder;
    // The folder exists but the file does not; the reason ends with a full stop after the system's
    // text.
    Tabloom missingFile({"--publish", PathArgument(folder / "missing.csv"), FolderArgument(folder)});
    EXPECT_EQ(missingFile.ExitCode(), 1);
    EXPECT_EQ(missingFile.StandardError().toStdString(),
              "tabloom: Tabloom cannot read " + (folder / "missing.csv").string() + ": No such file or directory.\n");

    WriteFile(folder / "list.csv", "A,B\n");
    Tabloom missingFolder({"--publish", PathArgument(folder / "list.csv"), PathArgument(folder / "missing")});
    EXPECT_EQ(missingFolder.ExitCode(), 1);
    EXPECT_EQ(missingFolder.StandardError().toStdString(), "tabloom: There is no folder " + (folder / "missing").string() + ".\n");
    // The folder holds only list.csv after both runs, so neither refused run created anything in
    // it.
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string> {"list.csv"});
}

class ExportCsvTest : public testing::Test
{
protected:
    const Captions captions {"Dish", "Price", "Note", ""};
    // The cells hold a comma, a euro sign, doubled quotes, CR LF inside a cell and non-ASCII text,
    // all of which the CSV writer must quote or carry over; the fourth caption is empty.
    const std::vector<Record> records {{"Fish, chips", "9,50 \xE2\x82\xAC", "say \"hi\"", ""},
                                       {"Pie", "", "two\r\nlines", ""},
                                       {"\xE6\x9D\xB1\xE4\xBA\xAC", "1", "", ""}};
    TemporaryFolder published;
    TemporaryFolder target;
};

TEST_F(ExportCsvTest, SavesThePublishedRecordsAsCsvWithoutADisplayAndSaysNothing)
{
    Publish(records, captions, published.Path());
    Tabloom tabloom({"--export-csv", PathArgument(target / "list.csv"), FolderArgument(published)});
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    EXPECT_EQ(tabloom.StandardError(), "");
    EXPECT_EQ(tabloom.StandardOutput(), "");
    // The exported bytes must equal RecordsAsCsv for the same captions and records.
    EXPECT_EQ(ReadFile(target / "list.csv"), RecordsAsCsv(captions, records));
    // Only list.csv appears, so no temporary file is left beside it.
    EXPECT_EQ(FilesIn(target.Path()), std::set<std::string> {"list.csv"});
}

TEST_F(ExportCsvTest, WhatIsExportedPublishesToTheSameEightFiles)
{
    Publish(records, captions, published.Path());
    // The relative file name is resolved in the working folder, so list.csv lands inside the
    // published folder itself.
    Tabloom exporting({"--export-csv", "list.csv"}, published.Path());
    ASSERT_EQ(exporting.ExitCode(), 0) << exporting.StandardError().toStdString();
    Tabloom publishing({"--publish", PathArgument(published / "list.csv"), FolderArgument(target)});
    ASSERT_EQ(publishing.ExitCode(), 0) << publishing.StandardError().toStdString();
    // Exporting and then publishing the export must reproduce the original publication byte for
    // byte.
    EXPECT_EQ(FilesOf(target.Path()), PublishedFiles(records, captions));
}

TEST_F(ExportCsvTest, SaysWhyWhenThereIsNothingToExportOrNowhereToSave)
{
    Tabloom nothingPublished({"--export-csv", PathArgument(target / "list.csv"), FolderArgument(published)});
    EXPECT_EQ(nothingPublished.ExitCode(), 1);
    EXPECT_EQ(nothingPublished.StandardError().toStdString(),
              "tabloom: There is no table in " + published.Path().string()
                  + " yet (no db.xml). Start Tabloom in that folder, type your records and press Finish first.\n");

    // Publishing first moves past the no-db.xml case, so the second run can only fail because the
    // target's parent folder does not exist.
    Publish(records, captions, published.Path());
    const auto file = target / "missing" / "list.csv";
    Tabloom nowhere({"--export-csv", PathArgument(file), FolderArgument(published)});
    EXPECT_EQ(nowhere.ExitCode(), 1);
    EXPECT_EQ(nowhere.StandardError().toStdString(), "tabloom: The records could not be saved as " + file.string() + ": No such file or directory\n");

    // The replacement db.xml is XML but not the expected content; only the message's start is
    // fixed, the rest of the reason is left open.
    WriteFile(published / "db.xml", "<db><oops/></db>");
    Tabloom unreadable({"--export-csv", PathArgument(target / "list.csv"), FolderArgument(published)});
    EXPECT_EQ(unreadable.ExitCode(), 1);
    EXPECT_TRUE(unreadable.StandardError().startsWith("tabloom: Tabloom cannot read " + PathArgument(published / "db.xml") + " at line 1"))
        << unreadable.StandardError().toStdString();
    EXPECT_TRUE(FilesIn(target.Path()).empty());
}

TEST(TableHelpTest, HelpDescribesPublishingATableAndExportingCsv)
{
    Tabloom help({"--help"});
    EXPECT_EQ(help.ExitCode(), 0);
    const QString helpText = help.StandardOutput();
    for (const char* option : {"--publish <FILE>", "--columns <LIST>", "--delimiter <D>", "--encoding <E>", "--export-csv <FILE>"})
        EXPECT_TRUE(helpText.contains(option)) << option;
    for (const char* description : {"a CSV or tab-separated file whose first row gives the category names",
                                    "comma, semicolon or tab", "UTF-8, Windows-1252, ISO-8859-15 or UTF-16",
                                    "the category names first, UTF-8 with a byte-order mark, commas, CR LF"})
        EXPECT_TRUE(helpText.simplified().contains(description)) << description;
}

} // namespace
