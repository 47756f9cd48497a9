#include "reopen/published_folder.h"

#include "reopen/captions_reader.h"
#include "res/published_files.h"

#include <system_error>

PublishedFolder ReadPublishedFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path recordData = folder / res::kRecordDataFile;
    std::error_code error;
    if (std::filesystem::symlink_status(recordData, error).type() == std::filesystem::file_type::not_found)
        return NothingPublished {};

    auto rows = ReadRecordData(recordData);
    if (auto* failure = std::get_if<ReadFailure>(&rows))
        return std::move(*failure);
    const std::filesystem::path page = folder / res::kViewerPageFile;
    if (std::filesystem::symlink_status(page, error).type() == std::filesystem::file_type::not_found)
        return PublishedRecords {std::move(std::get<std::vector<ListRow>>(rows)), {}};
    auto captions = ReadCaptions(page);
    if (auto* failure = std::get_if<ReadFailure>(&captions))
        return std::move(*failure);
    return PublishedRecords {
        std::move(std::get<std::vector<ListRow>>(rows)), std::move(std::get<std::array<QString, 4>>(captions))};
}
