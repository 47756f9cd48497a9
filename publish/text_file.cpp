#include "publish/text_file.h"

#include "text/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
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

// Creates a new file beside path with mode, its name in temporary; the file, or -1 with errno set.
int CreateBeside(const std::filesystem::path& path, mode_t mode, std::string& temporary)
{
    temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0 || ::fchmod(file, mode) == 0)
        return file;
    const int error = errno;
    ::close(file);
    ::unlink(temporary.c_str());
    errno = error;
    return -1;
}

// Closes the file written beside path and, when error is still 0, renames it into path's place;
// otherwise, or when that fails, removes it. Gives the first error number, or 0.
int PutInPlace(int file, const std::string& temporary, const std::filesystem::path& path, int error)
{
    if (::close(file) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// Writes a new file beside path with write, gives it mode and renames it into path's place; on
// any failure the new file is removed and path is left as it was.
std::optional<FileFailure> WriteBeside(const std::filesystem::path& path, mode_t mode, const std::function<int(int)>& write)
{
    std::string temporary;
    const int file = CreateBeside(path, mode, temporary);
    if (file < 0)
        return Failure(path, errno);
    if (const int error = PutInPlace(file, temporary, path, write(file)))
        return Failure(path, error);
    return std::nullopt;
}

} // namespace

StreamedTextFile::StreamedTextFile(const std::filesystem::path& path)
    : m_path(path)
{
    // Room for a piece translated when it is all line feeds, found before any file is touched:
    // the pieces are handed to the system without the buffer ever moving.
    m_pending.reserve(2 * kPieceLength);
    const auto mode = ReplacementMode(path);
    if (const auto* failure = std::get_if<FileFailure>(&mode)) {
        m_failure = *failure;
        return;
    }
    m_file = CreateBeside(path, std::get<mode_t>(mode), m_temporary);
    if (m_file < 0)
        m_failure = Failure(path, errno);
}

StreamedTextFile::~StreamedTextFile()
{
    Abandon();
}

void StreamedTextFile::Write(std::string_view text)
{
    for (; !text.empty() && m_file >= 0; text.remove_prefix(std::min(text.size(), kPieceLength))) {
        const std::string_view piece = text.substr(0, kPieceLength);
        if (m_pending.size() + 2 * piece.size() > m_pending.capacity())
            Flush();
        if (m_file < 0)
            return;
        const std::size_t start = m_pending.size();
        m_pending.resize(start + 2 * piece.size());
        const char* const end = CopyWithCarriageReturns(piece, m_pending.data() + start);
        m_pending.resize(static_cast<std::size_t>(end - m_pending.data()));
        if (m_pending.size() >= kPieceLength)
            Flush();
    }
}

std::optional<FileFailure> StreamedTextFile::Commit()
{
    if (m_file >= 0) {
        Flush();
        if (m_file >= 0) {
            const int error = PutInPlace(m_file, m_temporary, m_path, 0);
            m_file = -1;
            if (error != 0)
                m_failure = Failure(m_path, error);
        }
    }
    return m_failure;
}

void StreamedTextFile::Abandon()
{
    if (m_file < 0)
        return;
    ::close(m_file);
    ::unlink(m_temporary.c_str());
    m_file = -1;
    if (!m_failure)
        m_failure = Failure(m_path, ECANCELED);
}

void StreamedTextFile::Flush()
{
    if (const int error = WriteAll(m_file, m_pending))
        Fail(error);
    m_pending.clear();
}

void StreamedTextFile::Fail(int error)
{
    Abandon();
    m_failure = Failure(m_path, error);
}

std::optional<FileFailure> WriteTextFile(const std::filesystem::path& path, std::string_view text)
{
    StreamedTextFile file(path);
    file.Write(text);
    return file.Commit();
}

std::optional<FileFailure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes)
{
    struct stat status {};
    const mode_t mode = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_mode & 07777 : NewFileMode();
    return WriteBeside(path, mode, [&](int file) { return WriteAll(file, bytes); });
}
