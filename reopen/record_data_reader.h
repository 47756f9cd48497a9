#pragma once

#include "reopen/read_failure.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// A row of the record list as the list holds it: the item text and sub-items 1 to 3.
using ListRow = std::array<QString, 4>;

// The records of db.xml at path in file order, read with an XML parser, or why the file is not
// what Tabloom writes: root db, one dbparent per record holding fld1 to fld4 in that order, text
// in the fields, nothing else but white space between the elements, UTF-8 without NUL bytes.
using RecordDataReading = std::variant<std::vector<ListRow>, ReadFailure>;
RecordDataReading ReadRecordData(const std::filesystem::path& path);

// Told how many of the file's bytes were read and how many it has; returning false stops the
// reading.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The same for a file already opened from path, telling progress how far the reading got; nothing
// when progress stopped it.
std::optional<RecordDataReading> ReadRecordData(QFile& file, const std::filesystem::path& path,
                                                const ReadProgress& progress);

// A record's four cells as UTF-8 text, references already replaced by their characters; they
// stay valid only during the call that hands them over.
using RecordCells = std::array<std::string_view, 4>;
using RecordSink = std::function<void(const RecordCells& cells)>;

// The cells as a row of the record list.
ListRow ListRowOf(const RecordCells& cells);

// The records of db.xml at path handed to sink one at a time in file order, for a caller that
// needs UTF-8 rather than list rows; checked as ReadRecordData checks them. Why the file is not
// what Tabloom writes, or nothing when every record was handed over; a file refused part way may
// have handed over the records before the fault.
std::optional<ReadFailure> ReadRecordCells(const std::filesystem::path& path, const RecordSink& sink);
