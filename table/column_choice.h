#pragma once

#include "publish/publish.h"
#include "table/table_cells.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The table's column, counted from 1, that fills each of the four fields; 0 leaves the field
// empty.
using ColumnChoice = std::array<std::size_t, 4>;

inline constexpr ColumnChoice kFirstFourColumns {1, 2, 3, 4};

// One row of the table as a record: the chosen cells, empty where the row is short.
Record RowAsRecord(const TableCells& cells, std::size_t row, const ColumnChoice& choice);

// The rows from firstRow on, as records.
std::vector<Record> TakeRecords(const TableCells& cells, const ColumnChoice& choice, std::size_t firstRow);

// What becomes of the rows whose columns are taken, as a message names it.
enum class RowsTakenBy { Importing, Pasting };

// Names the table's columns that no field takes, so that none is left out without a word:
// "column 3 is not imported", "columns 2 and 5 to 7 are not imported" ("not pasted" when
// pasting); empty when all are taken.
std::string DescribeColumnsLeftOut(std::size_t columnCount, const ColumnChoice& choice,
                                   RowsTakenBy takenBy = RowsTakenBy::Importing);
