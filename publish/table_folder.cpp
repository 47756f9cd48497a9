#include "publish/table_folder.h"

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

namespace {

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

bool IsPublishedFileName(const std::filesystem::path& name)
{
    return std::ranges::find(kPublishedFileNames, name.string()) != kPublishedFileNames.end();
}

} // namespace

TableStamp ReadTableStamp(const std::filesystem::path& folder)
{
    return {StampOf(folder / "db.xml"), StampOf(folder / "db.htm")};
}

FolderTable FindTable(const std::filesystem::path& folder)
{
    bool holdsTable = false;
    for (const std::string_view name : kPublishedFileNames) {
        std::error_code error;
        const auto status = std::filesystem::status(folder / name, error);
        if (status.type() == std::filesystem::file_type::not_found)
            continue;
        if (status.type() != std::filesystem::file_type::regular)
            return FolderTable::NameInTheWay;
        holdsTable = holdsTable || name == "db.xml" || name == "db.htm";
    }
    return holdsTable ? FolderTable::Table : FolderTable::None;
}

bool HoldsOtherFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!IsPublishedFileName(entry.path().filename()))
            return true;
    }
    return false;
}
