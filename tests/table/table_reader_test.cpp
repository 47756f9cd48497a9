/*
 * Checks ReadTable and ReadTableRecords against byte strings in three parameterised suites and a
 * few plain tests. ReadTableTest pins the cells, encoding and delimiter read from each case. It
 * then requires the records reader to agree with those cells for two column choices. RefusalTest
 * requires both readers to refuse bad input with the same line, column and reason, and GuessTest
 * pins the delimiter and first-row-names guesses. The remaining tests cover progress reporting and
 * cancelling, clipboard text, reading files and the wording of failures, with Read and RowsOf from
 * the support header turning a reading into a table and its cells into plain rows.
 */
#include "table/table_reader.h"

#include "table/column_choice.h"
#include "tests/support/test_folder.h"
#include "tests/table/table_test_support.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// One read case: the input bytes, the rows expected, and the encoding and delimiter the reader
// must report; empty options leave both to the reader.
struct ReadCase
{
    const char* name;
    std::string bytes;
    CellRows rows;
    TextEncoding encoding = TextEncoding::Utf8;
    char delimiter = ',';
    TableReadOptions options = {};
};

// Names the case in gtest output instead of dumping its bytes.
void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.name;
}

class ReadTableTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadTableTest, ReadsTheCellsSpreadsheetsMean)
{
    const ReadCase& c = GetParam();
    // Read fails the test if ReadTable refused the bytes, so every case listed for this suite must
    // be accepted.
    const TableText& table = Read(ReadTable(c.bytes, c.options));
    EXPECT_EQ(RowsOf(table.cells), c.rows);
    EXPECT_EQ(table.encoding, c.encoding);
    EXPECT_EQ(table.delimiter, c.delimiter);
}

TEST_P(ReadTableTest, ReadsStraightIntoRecordsTheSameCells)
{
    const ReadCase& c = GetParam();
    const TableText table = Read(ReadTable(c.bytes, c.options));
    // Both the first four columns in order and a reordering of them must give records matching the
    // cells ReadTable produced.
    for (const ColumnChoice& choice : {kFirstFourColumns, ColumnChoice {3, 1, 0, 2}}) {
        const RecordsReading reading = ReadTableRecords(c.bytes, c.options, choice, true);
        ASSERT_TRUE(std::holds_alternative<TableRecords>(reading));
        const TableRecords& records = std::get<TableRecords>(reading);
        // With names asked for, row 0 passed through the choice becomes the names; an empty table
        // has no names at all rather than an empty row.
        EXPECT_EQ(records.names, c.rows.empty() ? std::nullopt : std::optional(RowAsRecord(table.cells, 0, choice)));
        // Records then start at row 1, after the names row.
        EXPECT_EQ(records.rows, TakeRecords(table.cells, choice, 1));
        // The column count is the table's own, not the number of chosen columns, since tables of
        // two columns are checked with a four-column choice.
        EXPECT_EQ(records.columnCount, table.cells.ColumnCount());
    }
    // Without names, row 0 is a record like the others and names stays empty.
    const RecordsReading withoutNames = ReadTableRecords(c.bytes, c.options, kFirstFourColumns, false);
    ASSERT_TRUE(std::holds_alternative<TableRecords>(withoutNames));
    EXPECT_EQ(std::get<TableRecords>(withoutNames).names, std::nullopt);
    EXPECT_EQ(std::get<TableRecords>(withoutNames).rows, TakeRecords(table.cells, kFirstFourColumns, 0));
}

// UTF-16 text of an ASCII string, little- or big-endian, with its byte-order mark.
std::string Utf16(std::string_view text, bool bigEndian = false)
{
    // The mark comes first; each ASCII byte then becomes one two-byte unit whose other byte is
    // zero, so Utf16("a") is FF FE 61 00, and FE FF 00 61 when big-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char character : text) {
        bytes += bigEndian ? std::string {'\0', character} : std::string {character, '\0'};
    }
    return bytes;
}

// Each case defaults to expecting UTF-8 and a comma. Options give an encoding and then a
// delimiter, nullopt leaving that one to the reader; a given one is used even where the bytes
// suggest another, so Windows1252GivenForUtf8Bytes re-encodes each input byte on its own. Empty
// input gives no rows and still reports UTF-8 and a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTableTest,
    testing::Values(
        ReadCase {"CrLfLineEnds", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        ReadCase {"LfLineEnds", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        ReadCase {"CrLineEnds", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        ReadCase {"NoLastLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        ReadCase {"QuotedDelimiterQuoteAndLineBreaks", "\"Fish, \"\"chips\"\"\",\"two\r\nlines\",\"one\nmore\"\n",
                  {{"Fish, \"chips\"", "two\r\nlines", "one\nmore"}}},
        ReadCase {"ShortRowsAndEmptyCells", "a,b,c\nd\n,,\n", {{"a", "b", "c"}, {"d"}, {"", "", ""}}},
        ReadCase {"SpacesBelongToTheCell", " a , b \n", {{" a ", " b "}}},
        ReadCase {"EmptyLinesAreSkipped", "a,b\n\n\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        ReadCase {"QuoteInsideAnUnquotedCellIsText", "5'10\",tall\n", {{"5'10\"", "tall"}}},
        ReadCase {"QuotedEmptyCell", "\"\"\n", {{""}}},
        ReadCase {"SemicolonGuessed", "Name;Price\nApple;1,50\nPear;2,10\n", {{"Name", "Price"}, {"Apple", "1,50"}, {"Pear", "2,10"}},
                  TextEncoding::Utf8, ';'},
        ReadCase {"TabGuessed", "Fish, chips\tLondon\nAnn\tParis\n", {{"Fish, chips", "London"}, {"Ann", "Paris"}}, TextEncoding::Utf8, '\t'},
        ReadCase {"DelimiterGiven", "a;b,c\n", {{"a;b", "c"}}, TextEncoding::Utf8, ',', {std::nullopt, ','}},
        ReadCase {"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9,b\n", {{"\xC3\xA9t\xC3\xA9", "b"}}},
        ReadCase {"ValidUtf8IsUtf8", "\xE6\x9D\xB1\xE4\xBA\xAC,\xF0\x9F\x8D\x8E\n", {{"\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E"}}},
        ReadCase {"AnythingElseIsWindows1252", "caf\xE9,\x80 5,\x93quoted\x94\n",
                  {{"caf\xC3\xA9", "\xE2\x82\xAC 5", "\xE2\x80\x9Cquoted\xE2\x80\x9D"}}, TextEncoding::Windows1252},
        ReadCase {"Windows1252UndefinedBytesAreC1Controls", "a\x81,b\n", {{"a\xC2\x81", "b"}}, TextEncoding::Windows1252},
        ReadCase {"Iso8859_15Given", "\xA4,\xE9\n", {{"\xE2\x82\xAC", "\xC3\xA9"}}, TextEncoding::Iso8859_15, ',',
                  {TextEncoding::Iso8859_15, std::nullopt}},
        ReadCase {"Windows1252GivenForUtf8Bytes", "\xC3\xA9\n", {{"\xC3\x83\xC2\xA9"}}, TextEncoding::Windows1252, ',',
                  {TextEncoding::Windows1252, std::nullopt}},
        ReadCase {"Utf16LittleEndianTabs", Utf16("a\tb\r\n\"c\td\"\te\r\n"), {{"a", "b"}, {"c\td", "e"}}, TextEncoding::Utf16, '\t'},
        ReadCase {"Utf16BigEndian", Utf16("a,b\n", true), {{"a", "b"}}, TextEncoding::Utf16},
        ReadCase {"Utf16WithoutMarkIsLittleEndian", Utf16("a,b\n").substr(2), {{"a", "b"}}, TextEncoding::Utf16, ',',
                  {TextEncoding::Utf16, std::nullopt}},
        ReadCase {"NothingAtAll", "", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// One refusal case: the bytes, the 1-based line and column the failure must point at, and the
// exact reason text.
struct RefusalCase
{
    const char* name;
    std::string bytes;
    TablePosition position;
    std::string reason;
    TableReadOptions options = {};
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* out)
{
    *out << refusalCase.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(RefusalTest, SaysWhereAndWhyAndReturnsNoCells)
{
    const RefusalCase& c = GetParam();
    const TableReading reading = ReadTable(c.bytes, c.options);
    const auto* failure = std::get_if<TableFailure>(&reading);
    ASSERT_NE(failure, nullptr);
    // Every refusal listed here must carry a position, unlike the file failures further down,
    // whose description names no line.
    ASSERT_TRUE(failure->position);
    EXPECT_EQ(failure->position->line, c.position.line);
    EXPECT_EQ(failure->position->column, c.position.column);
    EXPECT_EQ(failure->reason, c.reason);

    // The records reader must refuse the same bytes the same way, compared through the full
    // description so that position and reason are both checked.
    const RecordsReading records = ReadTableRecords(c.bytes, c.options, kFirstFourColumns, true);
    const auto* recordsFailure = std::get_if<TableFailure>(&records);
    ASSERT_NE(recordsFailure, nullptr);
    EXPECT_EQ(DescribeTableFailure("table", *recordsFailure), DescribeTableFailure("table", *failure));
}

// Reason texts are compared exactly, so rewording them in the reader means changing them here too.
const std::string kNotClosed = "the quote that opens this cell is never closed";
const std::string kNul = "a NUL byte stands here, so this is a binary file, not a table";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(
        RefusalCase {"QuoteNeverClosed", "a,b\r\nc,\"open\r\nmore,text\r\n", {2, 3}, kNotClosed},
        RefusalCase {"QuoteNeverClosedAfterQuotedCells", "\"x\",\"y\"\"z\"\n\xC3\xA9,\"\"\"\n", {2, 3}, kNotClosed},
        RefusalCase {"QuoteClosedButFollowedByText", "a,\"ab\"c,d\n", {1, 3}, kNotClosed},
        RefusalCase {"NulByte", "a,b\nc,d\ne\0f\n"s, {3, 2}, kNul},
        RefusalCase {"NulInsideAQuotedCell", "\"a\nb\0\"\n"s, {2, 2}, kNul},
        RefusalCase {"NulInUtf16", std::string("\xFF\xFE" "a\0\0\0", 6), {1, 2}, kNul},
        RefusalCase {"BinaryFile", "\x89PNG\r\n\x1A\n", {2, 1},
                     "the control character U+001A stands here, which no table text holds; this looks like a binary file"},
        RefusalCase {"NotUtf8AsSaid", "ok\n\xC3\xA9t\xE9\n", {2, 3}, "this is not UTF-8 text; choose another encoding",
                     {TextEncoding::Utf8, std::nullopt}},
        RefusalCase {"Utf16CutInHalf", "\xFF\xFE" "a\0b"s, {1, 2}, "this is not UTF-16 text; choose another encoding"},
        RefusalCase {"Utf16LoneSurrogate", std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), {1, 2},
                     "this is not UTF-16 text; choose another encoding"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Expected guesses for text read with default options: the delimiter, and whether row 0 holds
// names.
struct GuessCase
{
    const char* name;
    std::string text;
    char delimiter;
    bool firstRowNames;
};

void PrintTo(const GuessCase& guessCase, std::ostream* out)
{
    *out << guessCase.name;
}

class GuessTest : public testing::TestWithParam<GuessCase>
{
};

TEST_P(GuessTest, GuessesTheDelimiterAndWhetherTheFirstRowHoldsNames)
{
    const GuessCase& c = GetParam();
    const TableText& table = Read(ReadTable(c.text));
    EXPECT_EQ(table.delimiter, c.delimiter);
    EXPECT_EQ(table.firstRowNames, c.firstRowNames);
}

// Delimiters inside quoted cells do not count toward the guess, so a quoted cell full of commas
// still leaves the semicolon chosen. In these cases row 0 is taken as data when it holds a number,
// an empty cell or a value repeated below, or is the only row, and as names otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuessTest,
    testing::Values(
        GuessCase {"NamesOverNumbers", "Fruit,Weight\nApple,120\nPear,95\n", ',', true},
        GuessCase {"NamesOverCodesOfOneLength", "Name,Code\nAnn,AB12\nBob,CD34\n", ',', true},
        GuessCase {"NumberInTheFirstRow", "Apple,120\nPear,95\n", ',', false},
        GuessCase {"FirstRowRepeatsBelow", "Red,Big\nRed,Small\nBlue,Big\n", ',', false},
        GuessCase {"TextLikeTheRestIsNamesWhenAllGivenAndDifferent", "Name,Town\nAnn,Paris\nBob,Rome\n", ',', true},
        GuessCase {"EmptyFirstCellIsNoNames", "Ann,\nBob,Rome\nCid,Oslo\n", ',', false},
        GuessCase {"OneRowIsARecord", "Name,Town\n", ',', false},
        GuessCase {"CommasInsideQuotesDoNotCount", "\"a,b,c\";x\n\"d,e,f\";y\n", ';', true},
        GuessCase {"SemicolonsQuotedAfterACommaDoNotCount", "x,\"a;b;c\"\ny,\"d;e;f\"\n", ',', true},
        GuessCase {"TabsQuotedAfterAQuotedCellDoNotCount", "\"a;\"\"b\",\"\t\t\t\"\"c\"\n", ',', false},
        GuessCase {"AQuoteLeftOpenRulesADelimiterOut", "Fish,sh,\"  r;;;h;\"\n", ',', false},
        GuessCase {"TabsWinOverCommasInCells", "Dish\tPrice\nFish, chips\t9,50\nPie, mash\t7,00\n", '\t', true},
        GuessCase {"OneColumn", "Fruit\nApple\nPear\n", ',', true}),
    [](const testing::TestParamInfo<GuessCase>& info) { return info.param.name; });

TEST(TableProgressTest, ReportsAsItGoesAndStopsWhenCancelled)
{
    const std::string row = "Apple,Red,\"120 g\",1.50\r\n";
    std::string text;
    // The row is 24 bytes and divides 3 MiB exactly, so the text ends after 131072 whole rows.
    while (text.size() < 3 * 1024 * 1024)
        text += row;
    std::vector<std::size_t> done;
    const TableReading reading = ReadTable(text, {}, [&](std::size_t soFar, std::size_t total) {
        EXPECT_EQ(total, text.size());
        done.push_back(soFar);
        // Returning true keeps reading; the second call returns false, so reading stops after the
        // 2 MiB report and gives ReadingCancelled rather than a partial table.
        return done.size() < 2;
    });
    EXPECT_TRUE(std::holds_alternative<ReadingCancelled>(reading));
    EXPECT_EQ(done, (std::vector<std::size_t> {1024 * 1024, 2 * 1024 * 1024}));

    std::size_t last = 0;
    // The comma operator stores the offset and then returns true; the final report must equal the
    // whole size, 3145728 bytes.
    const TableText& table = Read(ReadTable(text, {}, [&](std::size_t soFar, std::size_t) { return (last = soFar), true; }));
    EXPECT_EQ(last, text.size());
    // 3145728 / 24 gives the 131072 rows expected.
    EXPECT_EQ(table.cells.RowCount(), text.size() / row.size());

    done.clear();
    // The third call returns false, and exactly three calls show the records reader stops at the
    // first false.
    const RecordsReading records = ReadTableRecords(text, {}, kFirstFourColumns, false, [&](std::size_t soFar, std::size_t) {
        done.push_back(soFar);
        return done.size() < 3;
    });
    EXPECT_TRUE(std::holds_alternative<ReadingCancelled>(records));
    EXPECT_EQ(done.size(), 3u);
}

TEST(ClipboardTextTest, ReadsTabsWithQuotedCellsAsSpreadsheetsCopyThem)
{
    // Only the tab splits cells here: the comma and semicolon stay in their cells, a quoted cell
    // may span a line and doubles its quotes, and the two trailing tabs give two empty cells, so
    // both rows have three.
    const TableText& table = Read(ReadClipboardText("a,b\t\"two\nlines\"\t\"say \"\"hi\"\"\"\nc;d\t\t\n"));
    EXPECT_EQ(RowsOf(table.cells), (CellRows {{"a,b", "two\nlines", "say \"hi\""}, {"c;d", "", ""}}));
    EXPECT_EQ(table.cells.ColumnCount(), 3u);
}

TEST(TableFileTest, ReadsTheBytesOrSaysWhyNot)
{
    TemporaryFolder folder;
    // ReadTableFile must return these seven bytes unchanged, not refusing the NUL that ReadTable
    // would.
    WriteFile(folder / "table.csv", std::string("a,b\r\n\xFF\0", 7));
    const auto bytes = ReadTableFile(folder / "table.csv");
    ASSERT_TRUE(std::holds_alternative<std::string>(bytes));
    EXPECT_EQ(std::get<std::string>(bytes), std::string("a,b\r\n\xFF\0", 7));

    for (const auto& [path, reason] : {std::pair {folder / "missing.csv", "No such file or directory"},
                                       std::pair {folder.Path(), "Is a directory"}}) {
        const auto failure = ReadTableFile(path);
        ASSERT_TRUE(std::holds_alternative<TableFailure>(failure)) << path;
        // Without a position the description is just the path and the reason, ending with a
        // period.
        EXPECT_EQ(DescribeTableFailure(path, std::get<TableFailure>(failure)),
                  "Tabloom cannot read " + path.string() + ": " + reason + ".");
    }
}

TEST(TableFailureTest, NamesTheFileTheLineTheColumnAndTheReason)
{
    // With a position, line and column stand between the path and the reason.
    EXPECT_EQ(DescribeTableFailure("/home/ann/list.csv", TableFailure {TablePosition {4, 17}, "the quote that opens this cell is never closed"}),
              "Tabloom cannot read /home/ann/list.csv at line 4, column 17: the quote that opens this cell is never closed.");
}

} // namespace
