/*
 * Checks how chosen columns turn table rows into records and how the columns left out are
 * described. Each table comes from text that ReadTable parses and Read unwraps. The cases show
 * that a choice names columns from 1, that 0 yields an empty field, and that a cell past a row's
 * end is empty.
 */
#include "table/column_choice.h"

#include "tests/table/table_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnChoiceTest, TakesTheChosenColumnsInTheirOrderAndEmptyCellsPastAShortRow)
{
    // The last line holds a single cell, which makes it a short row.
    const TableText& table = Read(ReadTable("A,B,C,D,E\n1,2,3,4,5\n6\n"));
    // Starting at row 1 skips the heading row "A,B,C,D,E". The short row's missing cells come out
    // empty.
    EXPECT_EQ(TakeRecords(table.cells, kFirstFourColumns, 1), (std::vector<Record> {{"1", "2", "3", "4"}, {"6", "", "", ""}}));
    // The choice sets the field order: column 3 goes first, so "C" leads. The 0 leaves the fourth
    // field empty. Starting at row 0 includes the heading row.
    EXPECT_EQ(TakeRecords(table.cells, {3, 1, 2, 0}, 0),
              (std::vector<Record> {{"C", "A", "B", ""}, {"3", "1", "2", ""}, {"", "6", "", ""}}));
    // Column 5 may be taken twice. Column 9 lies past the row and yields "".
    EXPECT_EQ(RowAsRecord(table.cells, 0, {5, 5, 9, 0}), (Record {"E", "E", "", ""}));
}

// A table's column count, a choice and the sentence expected for the columns left out.
struct LeftOutCase
{
    std::size_t columns;
    ColumnChoice choice;
    std::string description;
};

class ColumnsLeftOutTest : public testing::TestWithParam<LeftOutCase>
{
};

TEST_P(ColumnsLeftOutTest, NamesEveryColumnNoFieldTakes)
{
    EXPECT_EQ(DescribeColumnsLeftOut(GetParam().columns, GetParam().choice), GetParam().description);
}

// A table with no more columns than are chosen leaves nothing out. Runs of three or more are
// written "5 to 7". A repeated or 0 choice takes no extra column, so {3, 3, 0, 0} leaves out
// columns 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnsLeftOutTest,
    testing::Values(LeftOutCase {4, kFirstFourColumns, ""}, LeftOutCase {2, kFirstFourColumns, ""},
                    LeftOutCase {7, kFirstFourColumns, "columns 5 to 7 are not imported"},
                    LeftOutCase {5, kFirstFourColumns, "column 5 is not imported"},
                    LeftOutCase {7, {1, 3, 4, 0}, "columns 2 and 5 to 7 are not imported"},
                    LeftOutCase {9, {2, 4, 6, 0}, "columns 1, 3, 5 and 7 to 9 are not imported"},
                    LeftOutCase {3, {3, 3, 0, 0}, "columns 1 and 2 are not imported"}));

} // namespace
