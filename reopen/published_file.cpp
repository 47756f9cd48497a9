/*
 * Opens and checks the files of a published folder before they are parsed. OpenPublishedFile takes
 * only a regular file. It checks this with lstat before opening and again with fstat on the open
 * descriptor, so a name swapped for a link, pipe or folder in between is still refused. Each check
 * returns a ReadFailure naming the path and, for bad text, the position and the byte at fault.
 * CheckFileText reads the file a piece at a time and then rewinds it for the parser.
 */
#include "reopen/published_file.h"

#include "res/resource.h"
#include "res/strings.h"
#include "text/file_kind.h"
#include "text/template_fill.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file is checked this much at a time, so a long file needs no copy of itself in memory.
constexpr std::size_t kPieceLength = 1024 * 1024;

ReadFailure SystemFailure(const std::filesystem::path& path, int error)
{
    return {path, std::nullopt, std::generic_category().message(error)};
}

ReadFailure NotAFile(const std::filesystem::path& path, mode_t mode)
{
    return {path, std::nullopt, std::string(NotAFileReason(mode))};
}

ReadFailure FaultFailure(const std::filesystem::path& path, const TextFault& fault)
{
    if (fault.byte == 0)
        return {path, fault.position, std::string(res::LoadResourceString(IDS_REASON_NUL))};
    // Holds two hex digits and the terminating NUL: a byte 0x9F gives "9F".
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", fault.byte);
    return {path, fault.position, FillTemplate(res::LoadResourceString(IDS_REASON_NOT_UTF8), {hex})};
}

} // namespace

std::variant<std::unique_ptr<QFile>, ReadFailure> OpenPublishedFile(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return SystemFailure(path, errno);
    if (!S_ISREG(status.st_mode))
        return NotAFile(path, status.st_mode);
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported as a link. O_NONBLOCK
    // keeps a named pipe put there meanwhile from blocking the open.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ELOOP ? NotAFile(path, S_IFLNK) : SystemFailure(path, errno);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return NotAFile(path, status.st_mode);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return ReadFailure {path, std::nullopt, file->errorString().toStdString()};
    }
    return file;
}

std::optional<ReadFailure> CheckFileText(QFile& file, const std::filesystem::path& path)
{
    // Room for a piece and the start of a character that the piece before cut.
    std::string buffer(kPieceLength + 4, '\0');
    std::size_t kept = 0;
    TextPosition position;
    for (;;) {
        const qint64 count = file.read(buffer.data() + kept, static_cast<qint64>(kPieceLength));
        if (count < 0)
            return ReadFailure {path, std::nullopt, file.errorString().toStdString()};
        const std::size_t length = kept + static_cast<std::size_t>(count);
        const TextCheck check = CheckText(std::string_view(buffer.data(), length), position, count > 0);
        if (check.fault)
            return FaultFailure(path, *check.fault);
        if (count == 0)
            break;
        // The unchecked tail, the start of a character that the read cut, moves to the front and
        // is checked again together with the next piece.
        kept = length - check.checked;
        std::memmove(buffer.data(), buffer.data() + check.checked, kept);
    }
    // Rewinds, so that the caller reads the file again from its first byte.
    file.seek(0);
    return std::nullopt;
}

std::optional<ReadFailure> CheckBytesText(std::string_view bytes, const std::filesystem::path& path)
{
    TextPosition position;
    // The whole text is checked at once, with nothing to follow it.
    if (const auto fault = CheckText(bytes, position, false).fault)
        return FaultFailure(path, *fault);
    return std::nullopt;
}
