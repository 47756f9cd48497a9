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
// The text is translated a piece at a time through a buffer (a StreamedTextFile): std::bad_alloc
// leaves the folder as it was.
std::optional<FileFailure> WriteTextFile(const std::filesystem::path& path, std::string_view text);

// A text file written a piece at a time, for a text too long to build whole first: the pieces go,
// with their line feeds written as WriteTextFile writes them, into a new file beside path, which
// Commit renames into path's place. Until then path stays as it was. A file that is abandoned,
// destroyed before its commit, or whose writing fails is removed; the first failure is kept, the
// writes after it do nothing, and Commit returns it. An existing path is replaced as WriteTextFile
// replaces it, checked when the file is opened.
class StreamedTextFile
{
public:
    explicit StreamedTextFile(const std::filesystem::path& path);
    ~StreamedTextFile();
    StreamedTextFile(const StreamedTextFile&) = delete;
    StreamedTextFile& operator=(const StreamedTextFile&) = delete;

    void Write(std::string_view text);
    // Puts the file in path's place, once; what failed at any step since it was opened, or nothing.
    std::optional<FileFailure> Commit();
    // Removes the file written so far; path stays as it was, and a Commit after says so.
    void Abandon();

private:
    void Flush();
    void Fail(int error);

    std::filesystem::path m_path;
    std::string m_temporary;
    int m_file = -1;
    std::string m_pending;
    std::optional<FileFailure> m_failure;
};

// Writes bytes exactly as they are into a new file beside path, then puts it in path's place, so
// that a failure at any step leaves path as it was and no half-written file under its name. An
// existing regular file gives the new one its permissions. Returns what failed, naming the file
// by its name alone, or nothing.
std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes);
