/*
 * Keeps every cell's text back to back in one string, with running end offsets for each cell and
 * running cell counts for each row. Cells must be added row by row, each row closed by EndRow.
 */
#include "table/table_cells.h"

#include <algorithm>

void TableCells::Reserve(std::size_t textLength)
{
    m_text.reserve(textLength);
}

void TableCells::AddCell(std::string_view text)
{
    m_text.append(text);
    m_cellEnds.push_back(m_text.size());
}

void TableCells::EndRow()
{
    m_columnCount = std::max(m_columnCount, m_cellEnds.size() - (m_rowEnds.empty() ? 0 : m_rowEnds.back()));
    m_rowEnds.push_back(m_cellEnds.size());
}

std::size_t TableCells::CellCount(std::size_t row) const
{
    return m_rowEnds[row] - (row == 0 ? 0 : m_rowEnds[row - 1]);
}

std::string_view TableCells::Cell(std::size_t row, std::size_t column) const
{
    if (column >= CellCount(row))
        return {};
    // Rows of 2 and 3 cells give row ends {2, 5}; row 1, column 2 is cell 4, spanning cell ends
    // [3] to [4].
    const std::size_t cell = (row == 0 ? 0 : m_rowEnds[row - 1]) + column;
    const std::size_t start = cell == 0 ? 0 : m_cellEnds[cell - 1];
    return std::string_view(m_text).substr(start, m_cellEnds[cell] - start);
}
