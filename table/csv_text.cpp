#include "table/csv_text.h"

#include <csv.h>

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A CSV cell holding any delimiter is quoted, so that a reader guessing the delimiter from the
// first lines outside quotes finds commas only.
constexpr const char* kQuotedInCsv = ",;\t\"\r\n";
constexpr const char* kQuotedOnClipboard = "\t\"\r\n";

// Appends the first columns of cells as one line; cells holding a character of special are quoted.
void AppendRow(std::string& text, const Record& cells, std::size_t columns, char delimiter, const char* special,
               std::string_view lineEnd)
{
    for (std::size_t column = 0; column < columns; ++column) {
        if (column > 0)
            text += delimiter;
        const std::string& cell = cells[column];
        // A line with one empty cell would be an empty line, which readers skip.
        if (cell.find_first_of(special) != std::string::npos || (columns == 1 && cell.empty())) {
            const std::size_t start = text.size();
            text.resize(start + 2 * cell.size() + 2);
            text.resize(start + csv_write2(text.data() + start, text.size() - start, cell.data(), cell.size(), '"'));
        } else {
            text += cell;
        }
    }
    text += lineEnd;
}

} // namespace

std::size_t ColumnsInUse(const Captions& captions, const std::vector<Record>& rows)
{
    std::size_t columns = 2;
    const auto widen = [&columns](const Record& cells) {
        for (std::size_t column = cells.size(); column > columns; --column)
            if (!cells[column - 1].empty())
                columns = column;
    };
    widen(captions);
    std::ranges::for_each(rows, widen);
    return columns;
}

std::string RecordsAsCsv(const Captions& captions, const std::vector<Record>& rows)
{
    const std::size_t columns = ColumnsInUse(captions, rows);
    std::string text(kUtf8Mark);
    AppendRow(text, captions, columns, ',', kQuotedInCsv, "\r\n");
    for (const Record& row : rows)
        AppendRow(text, row, columns, ',', kQuotedInCsv, "\r\n");
    return text;
}

std::optional<FileFailure> WriteRecordsCsv(const std::filesystem::path& file, const Captions& captions,
                                           const std::vector<Record>& rows)
{
    return ReplaceFile(file, RecordsAsCsv(captions, rows));
}

std::string RecordsAsClipboardText(const std::vector<Record>& rows, std::size_t columns)
{
    std::string text;
    for (const Record& row : rows)
        AppendRow(text, row, columns, '\t', kQuotedOnClipboard, "\n");
    return text;
}
