// Feeds ReadTable any bytes. The first byte chooses what the person says (encoding and
// delimiter given or guessed); the rest is the file. Every input must either be refused with a
// reason and a place in the file, or read, and reading straight into records must give the same
// refusal or the same records; what is read, its first row taken as category names
// and its first four columns as records, must export as CSV and import again as the same, and
// copy as clipboard text and paste again as the same.
//
// Built like the other fuzz targets (scripts/fuzz.sh), with the target table_reader_fuzzer; its
// seeds are in fuzz/table_seeds.

#include "table/column_choice.h"
#include "table/csv_text.h"
#include "table/table_reader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "table reader fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

TableReadOptions OptionsOf(unsigned char choice)
{
    constexpr std::optional<TextEncoding> kEncodings[] = {std::nullopt, TextEncoding::Utf8, TextEncoding::Windows1252,
                                                          TextEncoding::Iso8859_15, TextEncoding::Utf16};
    constexpr std::optional<char> kDelimiters[] = {std::nullopt, ',', ';', '\t'};
    return {kEncodings[choice % std::size(kEncodings)], kDelimiters[(choice / std::size(kEncodings)) % std::size(kDelimiters)]};
}

const TableText& Accepted(const TableReading& reading, const char* what)
{
    if (const auto* failure = std::get_if<TableFailure>(&reading))
        Fail(what, DescribeTableFailure("table", *failure));
    if (!std::holds_alternative<TableText>(reading))
        Fail(what, "cancelled with no progress callback");
    return std::get<TableText>(reading);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const TableReading reading = ReadTable(bytes, OptionsOf(data[0]));
    const RecordsReading recordsReading = ReadTableRecords(bytes, OptionsOf(data[0]), kFirstFourColumns, true);
    if (const auto* failure = std::get_if<TableFailure>(&reading)) {
        if (failure->reason.empty() || !failure->position || failure->position->line == 0 || failure->position->column == 0)
            Fail("refused without a reason or a place:", DescribeTableFailure("table", *failure));
        const auto* recordsFailure = std::get_if<TableFailure>(&recordsReading);
        if (recordsFailure == nullptr || DescribeTableFailure("table", *recordsFailure) != DescribeTableFailure("table", *failure))
            Fail("reading into records does not refuse alike:", DescribeTableFailure("table", *failure));
        return 0;
    }
    const TableCells& cells = Accepted(reading, "read, yet neither a table nor a refusal").cells;
    const auto* straight = std::get_if<TableRecords>(&recordsReading);
    if (straight == nullptr || straight->columnCount != cells.ColumnCount() || straight->names.has_value() != (cells.RowCount() > 0))
        Fail("reading into records does not read alike");
    if (cells.RowCount() == 0)
        return 0;

    const Captions captions = RowAsRecord(cells, 0, kFirstFourColumns);
    const std::vector<Record> records = TakeRecords(cells, kFirstFourColumns, 1);
    if (*straight->names != captions || straight->rows != records)
        Fail("reading into records gives other records");
    const std::string csv = RecordsAsCsv(captions, records);
    const TableReading again = ReadTable(csv);
    const TableCells& cellsAgain = Accepted(again, "our own CSV export is refused:").cells;
    if (RowAsRecord(cellsAgain, 0, kFirstFourColumns) != captions || TakeRecords(cellsAgain, kFirstFourColumns, 1) != records)
        Fail("exported and imported again, the records differ:", csv);

    std::vector<Record> rows = records;
    rows.insert(rows.begin(), captions);
    const std::string clipboard = RecordsAsClipboardText(rows, 4);
    const TableReading pasted = ReadClipboardText(clipboard);
    if (TakeRecords(Accepted(pasted, "our own clipboard text is refused:").cells, kFirstFourColumns, 0) != rows)
        Fail("copied and pasted again, the rows differ:", clipboard);
    return 0;
}
