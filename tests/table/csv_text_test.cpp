/*
 * Checks the three table exports: CSV text from captions and records, tab-separated clipboard
 * text, and a CSV file written to disk. Each parameterised case carries a name that PrintTo prints
 * and that also becomes the test's name, so a failure points to its case without dumping raw
 * bytes. The cases show where quoting starts, which columns are written and how the file writer
 * reports a failure.
 */
#include "table/csv_text.h"

#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

namespace {

struct CsvCase
{
    // Printed by PrintTo, and used as the case's test name.
    const char* name;
    Captions captions;
    std::vector<Record> rows;
    // The expected text after the leading mark bytes that every export begins with.
    std::string csv;
};

void PrintTo(const CsvCase& csvCase, std::ostream* out)
{
    *out << csvCase.name;
}

class RecordsAsCsvTest : public testing::TestWithParam<CsvCase>
{
};

TEST_P(RecordsAsCsvTest, WritesUtf8WithAMarkCommasCrLfAndQuotesWhereNeeded)
{
    const CsvCase& c = GetParam();
    // The expected output is the mark bytes followed by the case's text.
    EXPECT_EQ(RecordsAsCsv(c.captions, c.rows), "\xEF\xBB\xBF" + c.csv);
}

// Commas, quotes (doubled inside quotes), CR, LF, semicolons and tabs force quoting, but spaces
// alone do not. Line breaks inside a cell stay as they are. Columns run to the last caption or
// cell in use: "4th" in field 4 makes four columns even with two captions.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsAsCsvTest,
    testing::Values(
        CsvCase {"TwoColumnsOfPlainText", {"Name", "Town", "", ""}, {{"Ann", "Paris", "", ""}}, "Name,Town\r\nAnn,Paris\r\n"},
        CsvCase {"NoRecords", {"Name", "Town", "Age", ""}, {}, "Name,Town,Age\r\n"},
        CsvCase {"QuotedWhereNeeded", {"Name", "Note", "", ""},
                 {{"Fish, chips", "say \"hi\"", "", ""}, {"two\nlines", "cr\rlf\r\n", "", ""}, {"semi;colon\ttab", " spaced ", "", ""}},
                 "Name,Note\r\n\"Fish, chips\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",\"cr\rlf\r\n\"\r\n\"semi;colon\ttab\", spaced \r\n"},
        CsvCase {"ColumnsUpToTheLastCellInUse", {"Name", "Town", "", ""}, {{"Ann", "", "", "4th"}}, "Name,Town,,\r\nAnn,,,4th\r\n"},
        CsvCase {"EmptyRecordKeepsItsLine", {"A", "B", "", ""}, {{"", "", "", ""}}, "A,B\r\n,\r\n"},
        CsvCase {"UnicodeAsItIs", {"\xE6\x9D\xB1", "\xC3\xA9", "", ""}, {{"\xF0\x9F\x8D\x8E", "\xE2\x82\xAC", "", ""}},
                 "\xE6\x9D\xB1,\xC3\xA9\r\n\xF0\x9F\x8D\x8E,\xE2\x82\xAC\r\n"}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

struct ClipboardCase
{
    const char* name;
    std::vector<Record> rows;
    // How many leading fields of each record are written.
    std::size_t columns;
    std::string text;
};

void PrintTo(const ClipboardCase& clipboardCase, std::ostream* out)
{
    *out << clipboardCase.name;
}

class ClipboardTextTest : public testing::TestWithParam<ClipboardCase>
{
};

TEST_P(ClipboardTextTest, WritesTabsAndQuotesAsSpreadsheetsCopy)
{
    const ClipboardCase& c = GetParam();
    EXPECT_EQ(RecordsAsClipboardText(c.rows, c.columns), c.text);
}

// Lines end in a single LF, and empty fields up to the column count are kept. Tabs, quotes and
// line breaks are quoted, but commas are not. A row made of one empty cell is written as "" so
// that its line is not blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardTextTest,
    testing::Values(
        ClipboardCase {"RowALine", {{"a", "b", "c", "d"}, {"e", "", "", ""}}, 4, "a\tb\tc\td\ne\t\t\t\n"},
        ClipboardCase {"FirstColumnsOnly", {{"a", "b", "c", "d"}}, 2, "a\tb\n"},
        ClipboardCase {"TabsQuotesAndLineBreaksQuoted", {{"a\tb", "\"q\"", "x\ny", "commas, stay"}}, 4,
                       "\"a\tb\"\t\"\"\"q\"\"\"\t\"x\ny\"\tcommas, stay\n"},
        ClipboardCase {"LoneEmptyCellQuoted", {{"", "", "", ""}}, 1, "\"\"\n"}),
    [](const testing::TestParamInfo<ClipboardCase>& info) { return info.param.name; });

// The old bytes are replaced completely. FilesIn shows that only list.csv remains in the folder
// afterward.
TEST(WriteRecordsCsvTest, WritesTheWholeFileInItsPlace)
{
    TemporaryFolder folder;
    const Captions captions {"Name", "Town", "", ""};
    const std::vector<Record> rows {{"Ann", "Paris", "", ""}};
    WriteFile(folder / "list.csv", "old");
    // A false result means success; a failure is returned as a value with fields.
    EXPECT_FALSE(WriteRecordsCsv(folder / "list.csv", captions, rows));
    EXPECT_EQ(ReadFile(folder / "list.csv"), RecordsAsCsv(captions, rows));
    EXPECT_EQ(FilesIn(folder.Path()), std::set<std::string> {"list.csv"});
}

// Writing into a folder that does not exist fails with the file's bare name and the system's error
// text, and leaves no file behind.
TEST(WriteRecordsCsvTest, NamesTheFileAndTheReasonAndLeavesNothing)
{
    TemporaryFolder folder;
    const auto failure = WriteRecordsCsv(folder / "missing" / "list.csv", {"A", "B", "", ""}, {});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->fileName, "list.csv");
    EXPECT_EQ(failure->reason, "No such file or directory");
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

} // namespace
