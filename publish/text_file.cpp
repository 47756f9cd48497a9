#include "publish/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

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

// Copies text to out with every line feed as a carriage return and line feed; gives the end of
// what it wrote, at most twice the text's length.
char* CopyWithCarriageReturns(std::string_view text, char* out)
{
    const char* next = text.data();
    const char* const end = next + text.size();
    while (const auto* lineFeed = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)))) {
        const auto length = static_cast<std::size_t>(lineFeed - next);
        std::memcpy(out, next, length);
        out += length;
        *out++ = '\r';
        *out++ = '\n';
        next = lineFeed + 1;
    }
    std::memcpy(out, next, static_cast<std::size_t>(end - next));
    return out + (end - next);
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

} // namespace

std::string TextOnDisk(std::string_view text)
{
    std::string bytes(2 * text.size(), '\0');
    bytes.resize(static_cast<std::size_t>(CopyWithCarriageReturns(text, bytes.data()) - bytes.data()));
    return bytes;
}

std::optional<FileFailure> WriteTextFile(const std::filesystem::path& path, std::string_view text)
{
    // Allocated before the file is opened, so that running out of memory leaves the file untouched.
    // A piece takes twice its length at most, when it is all line feeds.
    const auto buffer = std::make_unique_for_overwrite<char[]>(2 * std::min(text.size(), kPieceLength));

    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return Failure(path, errno);
    const int writeError = WriteTranslated(file, text, buffer.get());
    const int closeResult = ::close(file);
    const int closeError = errno;
    if (writeError != 0)
        return Failure(path, writeError);
    if (closeResult != 0)
        return Failure(path, closeError);
    return std::nullopt;
}

std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int file = ::mkstemp(temporary.data());
    if (file < 0)
        return Failure(path, errno);
    // mkstemp makes the file private; the page is meant to be shared, so it gets the permissions
    // any new file of this user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int error = ::fchmod(file, 0666 & ~mask) == 0 ? WriteAll(file, bytes) : errno;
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
