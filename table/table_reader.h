#pragma once

#include "table/column_choice.h"
#include "table/table_cells.h"
#include "table/text_encoding.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Where in a table's text reading stopped: line and column, both counted from 1, a column in
// characters. Line breaks inside quoted cells count as lines, as a text editor shows them.
struct TablePosition
{
    std::uint64_t line;
    std::uint64_t column;
};

// Why a table cannot be read: where, when that is known, and the reason in plain words.
struct TableFailure
{
    std::optional<TablePosition> position;
    std::string reason;
};

// The progress callback said to stop.
struct ReadingCancelled
{
};

// What the person said about the table; what is left out is guessed.
struct TableReadOptions
{
    std::optional<TextEncoding> encoding;
    std::optional<char> delimiter;
};

// A table read: its cells, the encoding and delimiter it was read with (given or guessed), and
// the guess whether its first row holds column names.
struct TableText
{
    TableCells cells;
    TextEncoding encoding;
    char delimiter;
    bool firstRowNames;
};

using TableReading = std::variant<TableText, TableFailure, ReadingCancelled>;

// A table read straight into records of the chosen columns: the first row apart when it holds
// names (none when the table is empty), the records, and the table's number of columns.
struct TableRecords
{
    std::optional<Record> names;
    std::vector<Record> rows;
    std::size_t columnCount;
};

using RecordsReading = std::variant<TableRecords, TableFailure, ReadingCancelled>;

// Takes each record of a table as soon as its row has been read.
using TableRecordSink = std::function<void(const Record& record)>;

// A table whose records were handed over one at a time: the first row apart when it holds names
// (none when the table is empty), and the table's number of columns.
struct TableOutline
{
    std::optional<Record> names;
    std::size_t columnCount;
};

using RecordsStreaming = std::variant<TableOutline, TableFailure, ReadingCancelled>;

// Called now and then while a table is read, with the characters read so far and in all; returns
// false to stop reading.
using TableProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The delimiters a table may use: comma, semicolon (European spreadsheets) and tab.
inline constexpr char kDelimiters[] = {',', ';', '\t'};

// A delimiter as the command line names it: "comma", "semicolon", "tab", or the character itself.
std::optional<char> DelimiterNamed(std::string_view name);

// Reads a table file's bytes as RFC 4180 and spreadsheets mean them: cells quoted with double
// quotes may hold delimiters, doubled quotes and line breaks; rows end with CR LF, LF or CR, the
// last one perhaps with none; rows may be short; empty lines are skipped. A quote never closed, a
// NUL byte, other control characters (a binary file) and bytes that are not the encoding given
// are refused with where and why, and nothing else is returned.
TableReading ReadTable(std::string_view bytes, const TableReadOptions& options = {}, const TableProgress& progress = {});

// The same reading, straight into records of the chosen columns, which keeps no table of cells
// beside them: for a large table whose columns are chosen already.
RecordsReading ReadTableRecords(std::string_view bytes, const TableReadOptions& options, const ColumnChoice& choice,
                                bool firstRowNames, const TableProgress& progress = {});

// The same reading again, handing each record to sink as soon as its row ends and keeping none:
// for a table whose records need not be held. The records before a failure have been handed over.
RecordsStreaming StreamTableRecords(std::string_view bytes, const TableReadOptions& options, const ColumnChoice& choice,
                                    bool firstRowNames, const TableRecordSink& sink, const TableProgress& progress = {});

// Text as spreadsheets put it on the clipboard: UTF-8, a row a line, cells separated by tabs,
// those holding tabs, quotes or line breaks quoted.
TableReading ReadClipboardText(std::string_view text);

// Comma, semicolon or tab: the one that leaves the fewest quotes where RFC 4180 has none (inside
// a cell, after the quote that ends one) and none open at the end, then splits the first lines,
// outside quotes, into the same number of cells, more than one, most often; comma when none does.
char GuessDelimiter(std::string_view text);

// Whether the first row looks like column names rather than a record: no name is a number, and
// the columns below it hold numbers or texts of one length where the name does not; when nothing
// tells, names they are when all are given and all differ.
bool GuessFirstRowNames(const TableCells& cells);

// The file's bytes, or why they cannot be read.
std::variant<std::string, TableFailure> ReadTableFile(const std::filesystem::path& file);

// The one text that tells a person why a table file cannot be read: the file, the line and
// column where known, and the reason.
std::string DescribeTableFailure(const std::filesystem::path& file, const TableFailure& failure);
