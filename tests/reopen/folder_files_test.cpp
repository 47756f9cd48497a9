// db.xml and db.htm under names that are no regular file, or that cannot be read: each is refused
// with its reason before anything is read, and nothing waits on a named pipe.
#include "reopen/published_folder.h"

#include "publish/publish.h"
#include "tests/publish/child_process.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Puts something other than the published file under path; false when this system does not allow
// making it.
using Replacement = std::function<bool(const fs::path& path)>;

// One way of putting something other than a regular file at the published name, together with the
// reason text the refusal must end with; name labels the generated test and is all PrintTo shows
// of the case.
struct NotAFileCase
{
    const char* name;
    Replacement replace;
    std::string reason;
};

// gtest calls this to print a parameter in test output; printing just the name keeps failure
// messages readable instead of a dump of the std::function.
void PrintTo(const NotAFileCase& notAFileCase, std::ostream* out)
{
    *out << notAFileCase.name;
}

// Binding an AF_UNIX socket to path leaves a socket entry there, which stays after the listener is
// closed; bind's result is returned, so a system that refuses it turns the case into a skip.
bool MakeSocket(const fs::path& path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Copying at most size - 1 bytes into the zero-initialised address keeps sun_path terminated,
    // even when a long temporary path is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(listener);
    return bound;
}

// Every case expects a refusal by the kind of entry at the name. The two link cases differ in
// whether the target could be read, so a link is refused even when it points at a genuine
// published file.
const NotAFileCase kNotAFileCases[] = {
    {"Folder", [](const fs::path& path) { return fs::create_directory(path); }, "it is a folder, not a file"},
    {"NamedPipe", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, "it is a named pipe, not a file"},
    {"DanglingLink",
     [](const fs::path& path) {
         // create_symlink throws rather than returning false, so the lambda reports success
         // unconditionally. The relative target "missing" resolves to nothing beside path.
         fs::create_symlink("missing", path);
         return true;
     },
     "it is a symbolic link, which Tabloom does not follow"},
    {"LinkToThePublishedFile",
     [](const fs::path& path) {
         // Publishes a complete folder into "elsewhere", which the test creates first, so that the
         // link below leads to a real db.xml or db.htm of the same name.
         Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, path.parent_path() / "elsewhere");
         fs::create_symlink(path.parent_path() / "elsewhere" / path.filename(), path);
         return true;
     },
     "it is a symbolic link, which Tabloom does not follow"},
    {"Socket", MakeSocket, "it is a socket, not a file"},
    {"Device", [](const fs::path& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; },
     "it is a device, not a file"},
};

class NameThatIsNoFile : public testing::TestWithParam<std::tuple<const char*, NotAFileCase>>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(NameThatIsNoFile, IsRefusedWithItsReasonWithoutWaiting)
{
    // file is "db.xml" or "db.htm"; c is the way that name is replaced.
    const auto& [file, c] = GetParam();
    // Publishing first makes both files exist, so exactly one of them is replaced and the other is
    // a valid published file.
    Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, m_folder.Path());
    fs::create_directory(m_folder / "elsewhere");
    // The published file must be gone before the replacement is made, because mkdir, mkfifo,
    // symlink, bind and mknod all fail on an existing name.
    fs::remove(m_folder / file);
    // errno still holds the failure of the call that made the replacement, so the skip message
    // tells why this system refused it.
    if (!c.replace(m_folder / file))
        GTEST_SKIP() << "this system does not let the test make a " << c.name << ": " << std::strerror(errno);

    // In a child that the alarm ends, so that a read that waits fails the test instead of holding it.
    const auto message = RunInChildProcess([&] {
        ::alarm(10);
        const PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
        return std::holds_alternative<ReadFailure>(folder) ? DescribeReadFailure(std::get<ReadFailure>(folder))
                                                           : std::string("read");
    });
    // With no answer from the child, as when the alarm has ended it, this assertion is what turns
    // a read that waits on the pipe into a failure.
    ASSERT_TRUE(message.has_value());
    // The refusal names no line or column, because it comes before any byte is read. For example:
    // "...cannot read <folder>/db.xml: it is a named pipe, not a file."
    EXPECT_EQ(*message, "Tabloom cannot read " + (m_folder / file).string() + ": " + c.reason + ".");
}

// Two files times six cases gives twelve tests.
INSTANTIATE_TEST_SUITE_P(Names, NameThatIsNoFile,
    testing::Combine(testing::Values("db.xml", "db.htm"), testing::ValuesIn(kNotAFileCases)),
    [](const auto& info) {
        std::string file = std::get<0>(info.param);
        // gtest test names allow only letters, digits and underscores, so "db.xml" with the Folder
        // case becomes "dbxml_Folder".
        file.erase(file.find('.'), 1);
        return file + "_" + std::get<1>(info.param).name;
    });

class UnreadableFile : public testing::TestWithParam<const char*>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(UnreadableFile, IsRefusedWithTheSystemsReason)
{
    Publish({{"Ann", "Leeds", "", ""}}, {"Name", "Town", "", ""}, m_folder.Path());
    // The folder is opened to everyone so that, after dropping privileges, the refusal can come
    // only from the file's own mode of 0.
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((m_folder / GetParam()).c_str(), 0), 0);
    // Permission bits stop no read of root's: the reading runs as the user nobody then.
    const auto message = RunInChildProcess([&] {
        // When dropping privileges fails, the returned text cannot match the expected message, so
        // the test fails and shows why.
        if (!DropPrivileges())
            return std::string("cannot drop privileges: ") + std::strerror(errno);
        const PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
        return std::holds_alternative<ReadFailure>(folder) ? DescribeReadFailure(std::get<ReadFailure>(folder))
                                                           : std::string("read");
    });
    ASSERT_TRUE(message.has_value());
    // "Permission denied" is the system's text for the failed open, not a reason the reader words
    // itself.
    EXPECT_EQ(*message, "Tabloom cannot read " + (m_folder / GetParam()).string() + ": Permission denied.");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFile, testing::Values("db.xml", "db.htm"), [](const auto& info) {
    std::string file = info.param;
    return file.erase(file.find('.'), 1);
});

} // namespace
