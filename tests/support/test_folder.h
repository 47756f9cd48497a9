#pragma once

#include "res/published_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tabloom-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Whether actual holds the bytes of expected. A failure names both sizes and the first byte that
// differs, with a little of each text around it; gtest's own message would be a line-by-line
// diff, which for megabytes of lines takes gigabytes of memory.
inline testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto [differs, unused] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto offset = static_cast<std::size_t>(differs - actual.begin());
    const std::size_t from = offset < 20 ? 0 : offset - 20;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size() << " were expected, first differing at byte "
                                       << offset << ": \"" << actual.substr(from, 40) << "\" where \"" << expected.substr(from, 40)
                                       << "\" was expected";
}

// Every file and folder under folder, each file with its bytes: what a test compares before and
// after to show that nothing in the folder changed.
inline std::map<std::filesystem::path, std::string> FolderContents(const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        contents[entry.path()] = entry.is_regular_file() ? ReadFile(entry.path()) : std::string("(folder)");
    return contents;
}

// The names of the files and folders right in folder.
inline std::set<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// text with its first "{folder}" replaced by folder's path: how a case names a temporary folder
// in an expected message before the folder exists.
inline std::string WithFolder(std::string text, const std::filesystem::path& folder)
{
    if (const auto at = text.find("{folder}"); at != std::string::npos)
        text.replace(at, 8, folder.string());
    return text;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A text as it stands on disk: every line feed as carriage return and line feed.
inline std::string OnDisk(const std::string& text)
{
    std::string bytes;
    for (const char character : text) {
        if (character == '\n')
            bytes += '\r';
        bytes += character;
    }
    return bytes;
}

