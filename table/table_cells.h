#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Rows of cells read from a table, UTF-8. Rows may be short; a cell past a row's end reads as
// empty. All the text is kept in one string, so that a million rows cost no allocation a cell.
class TableCells
{
public:
    void Reserve(std::size_t textLength);
    void AddCell(std::string_view text);
    void EndRow();

    std::size_t RowCount() const { return m_rowEnds.size(); }
    // The number of cells in the longest row: the table's number of columns.
    std::size_t ColumnCount() const { return m_columnCount; }
    std::size_t CellCount(std::size_t row) const;
    // Row and column counted from 0.
    std::string_view Cell(std::size_t row, std::size_t column) const;

private:
    std::string m_text;
    // Where each cell ends in m_text, and how many cells there are up to the end of each row.
    std::vector<std::size_t> m_cellEnds;
    std::vector<std::size_t> m_rowEnds;
    std::size_t m_columnCount = 0;
};
