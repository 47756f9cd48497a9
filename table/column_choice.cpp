/*
 * Turns table rows into four-field records by the columns a ColumnChoice names, and words a
 * message naming the columns that no field takes. RowAsRecord reads through TableCells::Cell,
 * which yields empty past a short row's end, and TakeRecords applies it to every row from firstRow
 * on. DescribeColumnsLeftOut groups the columns left out into runs and joins them with resource
 * separators.
 */
#include "table/column_choice.h"

#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <algorithm>

Record RowAsRecord(const TableCells& cells, std::size_t row, const ColumnChoice& choice)
{
    Record record;
    // Choices count columns from 1, so the cell is at choice minus 1; a 0 leaves that field as the
    // record holds it.
    for (std::size_t field = 0; field < choice.size(); ++field)
        if (choice[field] != 0)
            record[field] = cells.Cell(row, choice[field] - 1);
    return record;
}

std::vector<Record> TakeRecords(const TableCells& cells, const ColumnChoice& choice, std::size_t firstRow)
{
    std::vector<Record> records;
    // The min keeps the subtraction from wrapping when firstRow is past the last row; nothing is
    // reserved then.
    records.reserve(cells.RowCount() - std::min(firstRow, cells.RowCount()));
    for (std::size_t row = firstRow; row < cells.RowCount(); ++row)
        records.push_back(RowAsRecord(cells, row, choice));
    return records;
}

std::string DescribeColumnsLeftOut(std::size_t columnCount, const ColumnChoice& choice, RowsTakenBy takenBy)
{
    // Runs of columns left out, as "5" or "5 to 7"; two side by side are named each.
    std::vector<std::string> runs;
    std::size_t columnsLeftOut = 0;
    for (std::size_t column = 1; column <= columnCount; ++column) {
        if (std::ranges::find(choice, column) != choice.end())
            continue;
        // A 0 in the choice never matches a column, so with 5 columns and {1, 2, 0, 0}, column 3
        // runs on to 5 and becomes one run.
        std::size_t last = column;
        while (last < columnCount && std::ranges::find(choice, last + 1) == choice.end())
            ++last;
        // A run of exactly two columns goes into the list as two separate items rather than as a
        // range.
        if (last == column + 1)
            runs.insert(runs.end(), {std::to_string(column), std::to_string(last)});
        else
            runs.push_back(last == column ? std::to_string(column)
                                          : FillTemplate(res::LoadResourceString(IDS_TABLE_COLUMN_RUN),
                                                         {std::to_string(column), std::to_string(last)}));
        columnsLeftOut += last - column + 1;
        // Skips past the run, so no column in it starts another.
        column = last;
    }
    if (runs.empty())
        return {};
    std::string list = runs.front();
    // Every separator comes from IDS_TABLE_LIST_NEXT, except the one before the last run.
    for (std::size_t run = 1; run < runs.size(); ++run)
        list += std::string(res::LoadResourceString(run + 1 == runs.size() ? IDS_TABLE_LIST_LAST : IDS_TABLE_LIST_NEXT)) + runs[run];
    const bool pasting = takenBy == RowsTakenBy::Pasting;
    // The singular wording is used only when exactly one column is left out across all runs.
    const unsigned wording = columnsLeftOut == 1 ? (pasting ? IDS_PASTE_COLUMN_LEFT_OUT : IDS_TABLE_COLUMN_LEFT_OUT)
                                                 : (pasting ? IDS_PASTE_COLUMNS_LEFT_OUT : IDS_TABLE_COLUMNS_LEFT_OUT);
    return FillTemplate(res::LoadResourceString(wording), {list});
}
