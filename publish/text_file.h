#pragma once

#include "text/line_ends.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A file that could not be written: its name and the reason, the system's where it has one.
struct FileFailure
{
    std::string fileName;
    std::string reason;
};

// Writes text with every line feed as a carriage return and line feed, and nothing else added,
// into a new file beside path, then renames it into path's place. A failure at any step leaves
// path as it was, and a reader that opened path before reads the old file whole. An existing
// path is replaced only when this process may write it (a read-only file keeps its content) and
// it is a regular file; the new file keeps its permissions, and a symbolic link is refused rather
// than followed or replaced. Returns what failed, naming the file by its name alone, or nothing.
// The text is translated a piece at a time through a buffer found before any file is touched:
// std::bad_alloc leaves the folder as it was.
std::optional<FileFailure> WriteTextFile(const std::filesystem::path& path, std::string_view text);

// Writes bytes exactly as they are into a new file beside path, then puts it in path's place, so
// that a failure at any step leaves path as it was and no half-written file under its name. An
// existing regular file gives the new one its permissions. Returns what failed, naming the file
// by its name alone, or nothing.
std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes);
