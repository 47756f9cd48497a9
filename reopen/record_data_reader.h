#pragma once

#include "reopen/read_failure.h"

#include <QString>

#include <array>
#include <filesystem>
#include <variant>
#include <vector>

// A row of the record list as the list holds it: the item text and sub-items 1 to 3.
using ListRow = std::array<QString, 4>;

// The records of db.xml at path in file order, read with an XML parser, or why the file is not
// what Tabloom writes: root db, one dbparent per record holding fld1 to fld4 in that order, text
// in the fields, nothing else but white space between the elements, UTF-8 without NUL bytes.
std::variant<std::vector<ListRow>, ReadFailure> ReadRecordData(const std::filesystem::path& path);
