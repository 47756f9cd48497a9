#pragma once

#include "publish/publish.h"
#include "publish/text_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// How many columns the records fill: up to the last category name or cell that is not empty,
// and at least the two columns every table has.
std::size_t ColumnsInUse(const Captions& captions, const std::vector<Record>& rows);

// The category names, then the records, as CSV that spreadsheets read as it stands: UTF-8 with a
// byte-order mark (so that they take it for UTF-8), commas, CR LF, and cells quoted as RFC 4180
// says where they hold a comma, a quote or a line break, and where they hold a semicolon or tab.
std::string RecordsAsCsv(const Captions& captions, const std::vector<Record>& rows);

// RecordsAsCsv written beside file, then put in its place, so that a failure leaves no half
// file; what failed, or nothing.
std::optional<FileFailure> WriteRecordsCsv(const std::filesystem::path& file, const Captions& captions,
                                           const std::vector<Record>& rows);

// Rows as spreadsheets put them on the clipboard, so that a spreadsheet pastes them as the same
// cells: a row a line, the first columns of each, tabs between cells, cells that hold a tab, a
// quote or a line break quoted.
std::string RecordsAsClipboardText(const std::vector<Record>& rows, std::size_t columns);
