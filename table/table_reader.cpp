#include "table/table_reader.h"

#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text is parsed this much at a time, with a progress call between the pieces.
constexpr std::size_t kPieceLength = 1024 * 1024;
// Guesses look at the start of the text only.
constexpr std::size_t kGuessLength = 64 * 1024;
constexpr std::size_t kGuessRows = 20;
// libcsv's states inside a field that has begun and after the quote that may end a quoted field
// (FIELD_BEGUN and FIELD_MIGHT_HAVE_ENDED in its source): states of its public parser structure
// whose values its header leaves unnamed.
constexpr int kFieldBegun = 2;
constexpr int kFieldMightHaveEnded = 3;

std::string Reason(unsigned id, std::initializer_list<std::string_view> arguments = {})
{
    return FillTemplate(res::LoadResourceString(id), arguments);
}

int NoSpaces(unsigned char)
{
    return 0;
}

// What takes no cells: for following the text alone.
struct NoCells
{
    void AddCell(std::string_view) {}
    void EndRow() {}
};

// The chosen cells of each row, straight into records handed to a sink one at a time: a million
// rows need no table of cells, and the record's strings keep their room from row to row.
class RecordRows
{
public:
    RecordRows(const ColumnChoice& choice, bool firstRowNames, const TableRecordSink& sink)
        : m_choice(choice)
        , m_firstRowNames(firstRowNames)
        , m_sink(sink)
    {
    }

    void AddCell(std::string_view cell)
    {
        ++m_column;
        for (std::size_t field = 0; field < m_choice.size(); ++field)
            if (m_choice[field] == m_column)
                m_record[field] = cell;
    }
    void EndRow()
    {
        m_columnCount = std::max(m_columnCount, m_column);
        if (m_firstRowNames && !m_names)
            m_names = m_record;
        else
            m_sink(m_record);
        for (auto& cell : m_record)
            cell.clear();
        m_column = 0;
    }

    TableOutline Outline() { return {std::move(m_names), m_columnCount}; }

private:
    ColumnChoice m_choice;
    bool m_firstRowNames;
    const TableRecordSink& m_sink;
    std::optional<Record> m_names;
    Record m_record;
    std::size_t m_column = 0;
    std::size_t m_columnCount = 0;
};

// libcsv's parser, handing each cell and row end to a sink: TableCells, RecordRows or NoCells.
class CsvParser
{
public:
    template <class Sink>
    CsvParser(char delimiter, Sink& sink)
        : m_sink(&sink)
        , m_addCell(AddCell<Sink>)
        , m_endRow(EndRow<Sink>)
    {
        if (csv_init(&m_parser, 0) != 0)
            throw std::bad_alloc();
        csv_set_delim(&m_parser, static_cast<unsigned char>(delimiter));
        // Spaces around a cell belong to it, as in spreadsheets; libcsv would trim them.
        csv_set_space_func(&m_parser, NoSpaces);
    }
    ~CsvParser() { csv_free(&m_parser); }
    CsvParser(const CsvParser&) = delete;
    CsvParser& operator=(const CsvParser&) = delete;

    void Parse(std::string_view text)
    {
        if (csv_parse(&m_parser, text.data(), text.size(), m_addCell, m_endRow, m_sink) != text.size())
            throw std::bad_alloc();
    }
    void Finish() { csv_fini(&m_parser, m_addCell, m_endRow, m_sink); }

    // Whether the cell being read began with a quote, and whether that quote is still open.
    bool InQuotes() const { return m_parser.quoted != 0; }
    bool InQuotedCell() const { return InQuotes() && m_parser.pstate == kFieldBegun; }
    // Whether a cell that did not begin with a quote is being read.
    bool InUnquotedCell() const { return !InQuotes() && m_parser.pstate == kFieldBegun; }
    bool AfterClosingQuote() const { return m_parser.pstate == kFieldMightHaveEnded; }

private:
    template <class Sink>
    static void AddCell(void* text, std::size_t length, void* sink)
    {
        static_cast<Sink*>(sink)->AddCell(std::string_view(static_cast<const char*>(text), length));
    }
    template <class Sink>
    static void EndRow(int, void* sink)
    {
        static_cast<Sink*>(sink)->EndRow();
    }

    csv_parser m_parser;
    void* m_sink;
    void (*m_addCell)(void*, std::size_t, void*);
    void (*m_endRow)(int, void*);
};

// The line and column of offset in text.
TablePosition PositionIn(std::string_view text, std::size_t offset)
{
    TablePosition position {1, 1};
    for (std::size_t index = 0; index < offset; ++index) {
        const char character = text[index];
        if (character == '\n' || (character == '\r' && (index + 1 == text.size() || text[index + 1] != '\n'))) {
            ++position.line;
            position.column = 1;
        } else if (character != '\r' && (static_cast<unsigned char>(character) & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

// The first character that no table text holds: NUL and the control characters other than tab,
// line feed and carriage return.
std::optional<TableFailure> RefuseControlCharacters(std::string_view text)
{
    const auto isRefused = [](char character) {
        return static_cast<unsigned char>(character) < 0x20 && character != '\t' && character != '\n' && character != '\r';
    };
    // Tables hold few control characters: eight bytes at a time are passed over while the word
    // test finds none below 0x20, and the bytes of a word it stops at are looked at one by one.
    std::size_t offset = 0;
    for (; offset < text.size(); ++offset) {
        std::uint64_t eight = 0;
        while (text.size() - offset >= 8
               && (std::memcpy(&eight, text.data() + offset, 8), ((eight - 0x2020202020202020) & ~eight & 0x8080808080808080) == 0))
            offset += 8;
        if (offset < text.size() && isRefused(text[offset]))
            break;
    }
    if (offset >= text.size())
        return std::nullopt;
    const auto* found = text.data() + offset;
    if (*found == '\0')
        return TableFailure {PositionIn(text, offset), Reason(IDS_TABLE_NUL)};
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(static_cast<unsigned char>(*found)));
    return TableFailure {PositionIn(text, offset), Reason(IDS_TABLE_CONTROL, {code})};
}

// Where the quote stands that opens the cell left open at the end of text: the text is followed
// again up to each quote, and the last quote that began a quoted cell is the one.
std::size_t OpeningQuote(std::string_view text, char delimiter)
{
    NoCells noCells;
    CsvParser parser(delimiter, noCells);
    std::size_t opening = 0;
    std::size_t from = 0;
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', quote + 1)) {
        parser.Parse(text.substr(from, quote - from));
        const bool quotedBefore = parser.InQuotes();
        parser.Parse(text.substr(quote, 1));
        if (!quotedBefore && parser.InQuotes())
            opening = quote;
        from = quote + 1;
    }
    return opening;
}

// How a delimiter splits the start of a text: into how many cells most of the first rows (more
// than one), in how many of those rows, and how many quotes stand where RFC 4180 has none: in a
// cell that did not begin with one, or after the one that ends a cell.
struct Split
{
    bool usable = false;
    std::size_t strayQuotes = 0;
    std::size_t rows = 0;
    std::size_t cellsPerRow = 0;

    // Usable first, then fewer stray quotes, then more rows alike, then more cells.
    bool operator>(const Split& other) const
    {
        if (usable != other.usable)
            return usable;
        if (strayQuotes != other.strayQuotes)
            return strayQuotes < other.strayQuotes;
        return std::pair {rows, cellsPerRow} > std::pair {other.rows, other.cellsPerRow};
    }
};

Split SplitOfStart(std::string_view text, char delimiter)
{
    TableCells cells;
    CsvParser parser(delimiter, cells);
    const std::string_view start = text.substr(0, kGuessLength);
    // The text goes to the parser up to each quote, so that the parser's state tells what the
    // quote is; libcsv's state is only up to date between its calls.
    std::size_t strayQuotes = 0;
    std::size_t from = 0;
    for (std::size_t quote = start.find('"'); quote != std::string_view::npos; quote = start.find('"', quote + 1)) {
        parser.Parse(start.substr(from, quote - from));
        const bool insideUnquotedCell = parser.InUnquotedCell();
        parser.Parse(start.substr(quote, 1));
        from = quote + 1;
        // A quote that ends a quoted cell is followed by the delimiter, a line end or another quote.
        const char endsOfCell[] = {delimiter, '"', '\r', '\n'};
        const bool textAfterClosingQuote = parser.AfterClosingQuote() && from < start.size()
            && std::ranges::find(endsOfCell, start[from]) == std::end(endsOfCell);
        strayQuotes += insideUnquotedCell || textAfterClosingQuote ? 1 : 0;
    }
    parser.Parse(start.substr(from));
    // A row cut off by the end of the piece looked at is left out; in the whole text, a quote
    // never closed rules the delimiter out.
    if (text.size() <= kGuessLength) {
        if (parser.InQuotedCell())
            return {};
        parser.Finish();
    }
    std::map<std::size_t, std::size_t> rowsWithLength;
    for (std::size_t row = 0; row < std::min(cells.RowCount(), kGuessRows); ++row)
        ++rowsWithLength[cells.CellCount(row)];
    Split split;
    for (const auto& [length, rows] : rowsWithLength) {
        if (length > 1 && std::pair {rows, length} > std::pair {split.rows, split.cellsPerRow}) {
            split = {true, strayQuotes, rows, length};
        }
    }
    return split;
}

bool IsNumber(std::string_view text)
{
    const auto notSpace = text.find_first_not_of(' ');
    if (notSpace == std::string_view::npos)
        return false;
    text = text.substr(notSpace, text.find_last_not_of(' ') - notSpace + 1);
    if (text.starts_with('-') || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.ends_with('%'))
        text.remove_suffix(1);
    bool digits = false;
    bool separator = false;
    for (const char character : text) {
        if (character >= '0' && character <= '9')
            digits = true;
        else if ((character == '.' || character == ',') && !separator)
            separator = true;
        else
            return false;
    }
    return digits;
}

// +1 when the column's name stands apart from the cells below it (they are numbers, or two or
// more all of one length, and it is not), -1 when it repeats one of them, 0 when it says nothing.
int ColumnVote(const TableCells& cells, std::size_t column)
{
    const std::string_view name = cells.Cell(0, column);
    std::vector<std::string_view> below;
    for (std::size_t row = 1; row < std::min(cells.RowCount(), kGuessRows + 1); ++row)
        if (!cells.Cell(row, column).empty())
            below.push_back(cells.Cell(row, column));
    if (name.empty() || below.empty())
        return 0;
    if (std::ranges::find(below, name) != below.end())
        return -1;
    if (std::ranges::all_of(below, IsNumber))
        return 1;
    const std::size_t length = below.front().size();
    if (below.size() > 1 && std::ranges::all_of(below, [length](std::string_view cell) { return cell.size() == length; }))
        return name.size() == length ? -1 : 1;
    return 0;
}

using Parsing = std::variant<std::monostate, TableFailure, ReadingCancelled>;

// Text decoded already, checked and split at delimiter into the cells of sink.
template <class Sink>
Parsing Parse(std::string_view text, char delimiter, Sink& sink, const TableProgress& progress)
{
    CsvParser parser(delimiter, sink);
    for (std::size_t done = 0; done < text.size();) {
        const std::string_view piece = text.substr(done, kPieceLength);
        parser.Parse(piece);
        done += piece.size();
        if (progress && !progress(done, text.size()))
            return ReadingCancelled {};
    }
    if (parser.InQuotedCell())
        return TableFailure {PositionIn(text, OpeningQuote(text, delimiter)), Reason(IDS_TABLE_QUOTE_NOT_CLOSED)};
    parser.Finish();
    return {};
}

// The text of bytes, or why there is none: bytes that are not the encoding, or a control character.
std::variant<Utf8Text, TableFailure> TableTextOf(std::string_view bytes, TextEncoding encoding)
{
    auto decoded = DecodeText(bytes, encoding);
    if (const auto* failure = std::get_if<DecodingFailure>(&decoded)) {
        const std::string& before = failure->decodedBefore;
        return TableFailure {PositionIn(before, before.size()), failure->reason};
    }
    if (auto failure = RefuseControlCharacters(std::get<Utf8Text>(decoded).Text()))
        return std::move(*failure);
    return std::move(std::get<Utf8Text>(decoded));
}

TableReading ReadCells(std::string_view text, TextEncoding encoding, std::optional<char> givenDelimiter, const TableProgress& progress)
{
    const char delimiter = givenDelimiter.value_or(GuessDelimiter(text));
    TableText table {{}, encoding, delimiter, false};
    table.cells.Reserve(text.size());
    Parsing parsing = Parse(text, delimiter, table.cells, progress);
    if (auto* failure = std::get_if<TableFailure>(&parsing))
        return std::move(*failure);
    if (std::holds_alternative<ReadingCancelled>(parsing))
        return ReadingCancelled {};
    table.firstRowNames = GuessFirstRowNames(table.cells);
    return table;
}

} // namespace

std::optional<char> DelimiterNamed(std::string_view name)
{
    static const std::map<std::string_view, char> kNames {
        {"comma", ','}, {",", ','}, {"semicolon", ';'}, {";", ';'}, {"tab", '\t'}, {"\t", '\t'}};
    const auto found = kNames.find(name);
    if (found == kNames.end())
        return std::nullopt;
    return found->second;
}

char GuessDelimiter(std::string_view text)
{
    char best = kDelimiters[0];
    Split bestSplit;
    for (const char delimiter : kDelimiters) {
        const Split split = SplitOfStart(text, delimiter);
        if (split > bestSplit) {
            bestSplit = split;
            best = delimiter;
        }
    }
    return best;
}

bool GuessFirstRowNames(const TableCells& cells)
{
    if (cells.RowCount() < 2)
        return false;
    int votes = 0;
    for (std::size_t column = 0; column < cells.CellCount(0); ++column) {
        if (IsNumber(cells.Cell(0, column)))
            return false;
        votes += ColumnVote(cells, column);
    }
    if (votes != 0)
        return votes > 0;
    // Nothing tells names from records: names they are when they are all given and all differ.
    std::vector<std::string_view> names;
    for (std::size_t column = 0; column < cells.CellCount(0); ++column)
        names.push_back(cells.Cell(0, column));
    std::ranges::sort(names);
    return std::ranges::none_of(names, &std::string_view::empty) && std::ranges::adjacent_find(names) == names.end();
}

TableReading ReadTable(std::string_view bytes, const TableReadOptions& options, const TableProgress& progress)
{
    const TextEncoding encoding = options.encoding.value_or(GuessEncoding(bytes));
    auto text = TableTextOf(bytes, encoding);
    if (auto* failure = std::get_if<TableFailure>(&text))
        return std::move(*failure);
    return ReadCells(std::get<Utf8Text>(text).Text(), encoding, options.delimiter, progress);
}

RecordsReading ReadTableRecords(std::string_view bytes, const TableReadOptions& options, const ColumnChoice& choice,
                                bool firstRowNames, const TableProgress& progress)
{
    std::vector<Record> rows;
    RecordsStreaming streaming =
        StreamTableRecords(bytes, options, choice, firstRowNames, [&rows](const Record& record) { rows.push_back(record); }, progress);
    if (auto* failure = std::get_if<TableFailure>(&streaming))
        return std::move(*failure);
    if (std::holds_alternative<ReadingCancelled>(streaming))
        return ReadingCancelled {};
    auto& outline = std::get<TableOutline>(streaming);
    return TableRecords {std::move(outline.names), std::move(rows), outline.columnCount};
}

RecordsStreaming StreamTableRecords(std::string_view bytes, const TableReadOptions& options, const ColumnChoice& choice,
                                    bool firstRowNames, const TableRecordSink& sink, const TableProgress& progress)
{
    auto decoded = TableTextOf(bytes, options.encoding.value_or(GuessEncoding(bytes)));
    if (auto* failure = std::get_if<TableFailure>(&decoded))
        return std::move(*failure);
    const std::string_view text = std::get<Utf8Text>(decoded).Text();
    RecordRows rows(choice, firstRowNames, sink);
    Parsing parsing = Parse(text, options.delimiter.value_or(GuessDelimiter(text)), rows, progress);
    if (auto* failure = std::get_if<TableFailure>(&parsing))
        return std::move(*failure);
    if (std::holds_alternative<ReadingCancelled>(parsing))
        return ReadingCancelled {};
    return rows.Outline();
}

TableReading ReadClipboardText(std::string_view text)
{
    // The clipboard holds text, not a file: a U+FEFF at its start is a character of the first cell.
    if (const auto invalid = FirstInvalidUtf8(text))
        return TableFailure {PositionIn(text, *invalid), Reason(IDS_TABLE_NOT_ENCODING, {EncodingName(TextEncoding::Utf8)})};
    if (auto failure = RefuseControlCharacters(text))
        return std::move(*failure);
    return ReadCells(text, TextEncoding::Utf8, '\t', {});
}

std::variant<std::string, TableFailure> ReadTableFile(const std::filesystem::path& file)
{
    const auto failure = [](int error) { return TableFailure {std::nullopt, std::generic_category().message(error)}; };
    const int handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return failure(errno);
    struct stat status {};
    std::string bytes;
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode))
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const auto read = ::read(handle, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            ::close(handle);
            return failure(error);
        }
        if (read == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(read));
    }
    ::close(handle);
    return bytes;
}

std::string DescribeTableFailure(const std::filesystem::path& file, const TableFailure& failure)
{
    if (!failure.position)
        return Reason(IDS_TABLE_CANNOT_READ, {file.string(), failure.reason});
    return Reason(IDS_TABLE_CANNOT_READ_AT, {file.string(), std::to_string(failure.position->line),
                                            std::to_string(failure.position->column), failure.reason});
}
