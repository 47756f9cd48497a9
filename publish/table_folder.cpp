/*
 * Looks at a folder under the names in res::kPublishedFiles: stamps the record and page files so
 * that a later look can tell whether either changed, sorts what stands under those names, and
 * finds entries under any other name.
 */
#include "publish/table_folder.h"

#include "res/published_files.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

namespace {

// A file that stat cannot describe gives the default stamp with exists false, so two missing files
// compare equal.
FileStamp StampOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {true,
            static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

} // namespace

bool IsPublishedFileName(std::string_view name)
{
    return std::ranges::find(res::kPublishedFiles, name, [](const res::PublishedFile& file) { return std::string_view(file.name); })
        != res::kPublishedFiles.end();
}

TableStamp ReadTableStamp(const std::filesystem::path& folder)
{
    return {StampOf(folder / res::kRecordDataFile), StampOf(folder / res::kViewerPageFile)};
}

FolderTable FindTable(const std::filesystem::path& folder)
{
    bool holdsTable = false;
    for (const res::PublishedFile& file : res::kPublishedFiles) {
        const std::string_view name = file.name;
        std::error_code error;
        const auto status = std::filesystem::status(folder / name, error);
        if (status.type() == std::filesystem::file_type::not_found)
            continue;
        // Any failure other than not found gives a type other than regular, so it counts as a name
        // in the way.
        if (status.type() != std::filesystem::file_type::regular)
            return FolderTable::NameInTheWay;
        holdsTable = holdsTable || name == res::kRecordDataFile || name == res::kViewerPageFile;
    }
    return holdsTable ? FolderTable::Table : FolderTable::None;
}

bool HoldsOtherFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    // A folder that cannot be listed sets error and ends the loop at once, so it reads as holding
    // nothing else.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!IsPublishedFileName(entry.path().filename().string()))
            return true;
    }
    return false;
}
