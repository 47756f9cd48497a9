#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A row of the record list as the list holds it: the item text and sub-items 1 to 3.
using ListRow = std::array<QString, 4>;

// What a folder that Tabloom published to holds: the records of db.xml in file order, as rows of
// the record list, and the captions of db.htm's sort buttons, positions 1 to 4, as they were
// typed. Captions are empty when db.htm is missing or cannot be read.
struct PublishedRecords
{
    std::vector<ListRow> rows;
    std::array<QString, 4> captions;
};

// Where in a file reading stopped: line and column, both counted from 1.
struct FilePosition
{
    std::uint64_t line;
    std::uint64_t column;
};

// Why a published folder cannot be opened again: the file, where in it when that is known, and
// the reason in plain words.
struct ReadFailure
{
    std::filesystem::path file;
    std::optional<FilePosition> position;
    std::string reason;
};

// The folder holds no db.xml: nothing was published to it yet.
struct NothingPublished
{
};

using PublishedFolder = std::variant<NothingPublished, PublishedRecords, ReadFailure>;

// Reads back what Publish wrote into folder. db.xml is read with an XML parser and must be what
// Tabloom writes: root db, one dbparent per record holding fld1 to fld4 in that order, text in
// the fields, nothing else but white space between the elements. db.htm must be byte for byte
// the page Tabloom writes for some four captions; a page changed by hand is refused rather than
// read as empty captions, since the next Finish would overwrite it.
PublishedFolder ReadPublishedFolder(const std::filesystem::path& folder);

// The one text that tells a person why the folder cannot be opened: the file, the line and column
// where known, and the reason.
std::string DescribeReadFailure(const ReadFailure& failure);
