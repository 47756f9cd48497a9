#pragma once

#include "reopen/read_failure.h"
#include "reopen/record_data_reader.h"

#include <QString>

#include <array>
#include <filesystem>
#include <variant>
#include <vector>

// What a folder that Tabloom published to holds: the records of db.xml in file order, as rows of
// the record list, and the captions of db.htm's sort buttons, positions 1 to 4, as they were
// typed. Captions are empty when there is no db.htm.
struct PublishedRecords
{
    std::vector<ListRow> rows;
    std::array<QString, 4> captions;
};

// The folder holds no db.xml: nothing was published to it yet.
struct NothingPublished
{
};

using PublishedFolder = std::variant<NothingPublished, PublishedRecords, ReadFailure>;

// Reads back what Publish wrote into folder: the records of db.xml and the captions of db.htm.
// Either file that is there but cannot be read, is no regular file or holds what Tabloom does not
// write stops the reading with its reason, so that no Finish overwrites what could not be read.
PublishedFolder ReadPublishedFolder(const std::filesystem::path& folder);

// The same for a caller that takes the records as UTF-8 cells: each record of db.xml is handed to
// sink as it is read, and what is kept is the captions, or why the folder cannot be read.
using PublishedCaptions = std::array<QString, 4>;
using PublishedFolderCells = std::variant<NothingPublished, PublishedCaptions, ReadFailure>;
PublishedFolderCells ReadPublishedFolder(const std::filesystem::path& folder, const RecordSink& sink);

// Whether folder holds anything named db.xml: without it, nothing was published there.
bool HoldsRecordData(const std::filesystem::path& folder);

// The captions of folder's db.htm, empty when there is none, or why they cannot be read.
std::variant<PublishedCaptions, ReadFailure> ReadFolderCaptions(const std::filesystem::path& folder);
