/*
 * Reads a published folder back. db.xml's records stream to a sink through ReadRecordCells, and
 * db.htm's captions are read only when every record came through without a failure. The overload
 * without a sink collects the records as list rows, so both overloads refuse the same files.
 */
#include "reopen/published_folder.h"

#include "reopen/captions_reader.h"
#include "res/published_files.h"

#include <system_error>

namespace {

// symlink_status does not follow a link, so a link, even a dangling one, counts as present and is
// opened rather than taken as absent. Any error other than not-found counts as present too.
bool IsMissing(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

PublishedFolder ReadPublishedFolder(const std::filesystem::path& folder)
{
    std::vector<ListRow> rows;
    const RecordSink sink = [&rows](const RecordCells& cells) { rows.push_back(ListRowOf(cells)); };
    PublishedFolderCells read = ReadPublishedFolder(folder, sink);
    if (auto* captions = std::get_if<PublishedCaptions>(&read))
        return PublishedRecords {std::move(rows), std::move(*captions)};
    if (auto* failure = std::get_if<ReadFailure>(&read))
        return std::move(*failure);
    return NothingPublished {};
}

PublishedFolderCells ReadPublishedFolder(const std::filesystem::path& folder, const RecordSink& sink)
{
    if (!HoldsRecordData(folder))
        return NothingPublished {};
    if (auto failure = ReadRecordCells(folder / res::kRecordDataFile, sink))
        return std::move(*failure);
    auto captions = ReadFolderCaptions(folder);
    if (auto* failure = std::get_if<ReadFailure>(&captions))
        return std::move(*failure);
    return std::move(std::get<PublishedCaptions>(captions));
}

bool HoldsRecordData(const std::filesystem::path& folder)
{
    return !IsMissing(folder / res::kRecordDataFile);
}

std::variant<PublishedCaptions, ReadFailure> ReadFolderCaptions(const std::filesystem::path& folder)
{
    const std::filesystem::path page = folder / res::kViewerPageFile;
    if (IsMissing(page))
        return PublishedCaptions {};
    return ReadCaptions(page);
}
