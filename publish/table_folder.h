#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// One file as the system describes it; two stamps differ when the file was written, replaced,
// made or removed in between.
struct FileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The records and the page of a folder's table, the two files that hold what a person typed.
struct TableStamp
{
    FileStamp records;
    FileStamp page;

    bool operator==(const TableStamp&) const = default;
};

TableStamp ReadTableStamp(const std::filesystem::path& folder);

// What a folder holds under the eight names: nothing of a table; a table (db.xml or db.htm is a
// file, and no other of the names is in the way); or a name in the way as a folder or another
// thing that is no file, which Finish cannot write and reports.
enum class FolderTable
{
    None,
    Table,
    NameInTheWay,
};

FolderTable FindTable(const std::filesystem::path& folder);

// Whether name is one of the eight files'.
bool IsPublishedFileName(std::string_view name);

// Whether the folder holds anything besides the eight files.
bool HoldsOtherFiles(const std::filesystem::path& folder);
