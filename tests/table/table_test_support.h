#pragma once

#include "table/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CellRows = std::vector<std::vector<std::string>>;

// The cells as rows of strings, each as long as the row was read.
inline CellRows RowsOf(const TableCells& cells)
{
    CellRows rows;
    for (std::size_t row = 0; row < cells.RowCount(); ++row) {
        auto& cellsOfRow = rows.emplace_back();
        for (std::size_t column = 0; column < cells.CellCount(row); ++column)
            cellsOfRow.emplace_back(cells.Cell(row, column));
    }
    return rows;
}

// The table read, or, with the test failed by what refused it, an empty one.
inline TableText Read(TableReading reading)
{
    if (const auto* failure = std::get_if<TableFailure>(&reading))
        ADD_FAILURE() << "refused: " << DescribeTableFailure("table", *failure);
    auto* table = std::get_if<TableText>(&reading);
    return table != nullptr ? std::move(*table) : TableText {};
}
