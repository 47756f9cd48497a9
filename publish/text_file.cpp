#include "publish/text_file.h"

#include "text/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text is translated and handed to the system this much at a time, as a C runtime's text-mode
// write does, so a long text needs no translated copy of itself.
constexpr std::size_t kPieceLength = 1024 * 1024;

FileFailure Failure(const std::filesystem::path& path, int error)
{
    return {path.filename().string(), std::generic_category().message(error)};
}

// A name that stands for no regular file, by the type bits of its mode.
FileFailure NotAFile(const std::filesystem::path& path, mode_t mode)
{
    return {path.filename().string(), std::string(NotAFileReason(mode))};
}

// Writes all of text to file, continuing after a partial write; gives the error number on failure.
int WriteAll(int file, std::string_view text)
{
    while (!text.empty()) {
        const auto written = ::write(file, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes text with its line feeds translated, a piece at a time through buffer.
int WriteTranslated(int file, std::string_view text, char* buffer)
{
    for (; !text.empty(); text.remove_prefix(std::min(text.size(), kPieceLength))) {
        const char* const end = CopyWithCarriageReturns(text.substr(0, kPieceLength), buffer);
        if (const int error = WriteAll(file, std::string_view(buffer, static_cast<std::size_t>(end - buffer))))
            return error;
    }
    return 0;
}

// The permissions any new file of this user gets, as open with 0666 would give it.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The permissions for the file that replaces path: those of the regular file there, which this
// process must be able to open for writing as it could before files were replaced, or those of a
// new file when there is none. Opening without blocking keeps a named pipe put there meanwhile
// from holding the run up.
std::variant<mode_t, FileFailure> ReplacementMode(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return NewFileMode();
        return Failure(path, errno);
    }
    if (S_ISDIR(status.st_mode))
        return Failure(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        return NotAFile(path, status.st_mode);
    const int existing = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0)
        return errno == ELOOP ? NotAFile(path, S_IFLNK) : Failure(path, errno);
    const bool regular = ::fstat(existing, &status) == 0 && S_ISREG(status.st_mode);
    ::close(existing);
    if (!regular)
        return NotAFile(path, status.st_mode);
    return static_cast<mode_t>(status.st_mode & 07777);
}

// Writes a new file beside path with write, gives it mode and renames it into path's place; on
// any failure the new file is removed and path is left as it was.
std::optional<FileFailure> WriteBeside(const std::filesystem::path& path, mode_t mode, const std::function<int(int)>& write)
{
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return Failure(path, errno);
    int error = ::fchmod(file, mode) == 0 ? write(file) : errno;
    if (::close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(path, error);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileFailure> WriteTextFile(const std::filesystem::path& path, std::string_view text)
{
    // Allocated before any file is touched, so that running out of memory leaves the folder as it
    // was. A piece takes twice its length at most, when it is all line feeds.
    const auto buffer = std::make_unique_for_overwrite<char[]>(2 * std::min(text.size(), kPieceLength));

    const auto mode = ReplacementMode(path);
    if (const auto* failure = std::get_if<FileFailure>(&mode))
        return *failure;
    return WriteBeside(path, std::get<mode_t>(mode), [&](int file) { return WriteTranslated(file, text, buffer.get()); });
}

std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    struct stat status {};
    const mode_t mode = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_mode & 07777 : NewFileMode();
    return WriteBeside(path, mode, [&](int file) { return WriteAll(file, bytes); });
}
