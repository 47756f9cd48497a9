/*
 * Tests WriteTextFile and StreamedTextFile, which store text in a file with every line feed
 * written as a carriage return and line feed. The tests show the new text written beside the
 * target and taking its name only when complete, so the old file stays whole for open readers and
 * after any failure, its permissions carry over, and a new file gets mode 0666 less the umask. A
 * failure comes back as a value holding the file name and a reason, and leaves the folder as it
 * was. StreamedTextFile takes the text piece by piece and replaces the target only on Commit;
 * Abandon or destruction removes what was written. Tests that set a file size limit or may block
 * run in a child process.
 */
#include "publish/text_file.h"

#include "tests/publish/child_process.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TextFile : public testing::Test
{
protected:
    TemporaryFolder m_folder;
};

struct LineEndCase
{
    const char* name;
    std::string text;
    std::string onDisk;

    friend void PrintTo(const LineEndCase& lineEndCase, std::ostream* out) { *out << lineEndCase.name; }
};

class TextFileLineEnds : public testing::TestWithParam<LineEndCase>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(TextFileLineEnds, EveryLineFeedIsWrittenAsCarriageReturnAndLineFeed)
{
    // Over an earlier, longer file, which must leave no trace.
    const auto path = m_folder / "db.xml";
    // 1000 bytes is longer than most texts here, so any leftover bytes of the old file would show
    // after the new text.
    WriteFile(path, std::string(1000, '#'));
    // An empty optional means the write succeeded.
    EXPECT_FALSE(WriteTextFile(path, GetParam().text).has_value());
    EXPECT_EQ(ReadFile(path), GetParam().onDisk);
}

// Every line feed gains a carriage return, even one already after a carriage return, while a lone
// carriage return and zero bytes pass through; e.g. a\r\nb becomes a\r\r\nb.
const LineEndCase kLineEndCases[] = {
    {"Empty", "", ""},
    {"NoLineFeed", "</db>", "</db>"},
    {"OnlyLineFeed", "\n", "\r\n"},
    {"TwoLineFeeds", "\n\n", "\r\n\r\n"},
    {"Lines", "<db>\n\n</db>", "<db>\r\n\r\n</db>"},
    {"FinalLineFeed", "a\nb\n", "a\r\nb\r\n"},
    {"CarriageReturnAlreadyThere", "a\r\nb", "a\r\r\nb"},
    {"LoneCarriageReturn", "a\rb", "a\rb"},
    {"EmbeddedZero", std::string("\0\n\0", 3), std::string("\0\r\n\0", 4)},
    {"LongLines", std::string(100000, 'x') + "\n" + std::string(100000, 'y'),
     std::string(100000, 'x') + "\r\n" + std::string(100000, 'y')},
    {"LongRunOfLineFeeds", "a" + std::string(100000, '\n') + "z", "a" + OnDisk(std::string(100000, '\n')) + "z"},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextFileLineEnds, testing::ValuesIn(kLineEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFile, LongTextIsWrittenWhole)
{
    // Lines of every length up to a hundred bytes, and line feeds on both sides of every 64 KiB
    // boundary, so that wherever the writer cuts the text into pieces, some cut is awkward.
    std::string text;
    // Line n has n % 101 copies of one letter, so lengths run 0 to 100 and repeat.
    for (int line = 0; text.size() < 1'500'000; ++line)
        text += std::string(static_cast<std::size_t>(line % 101), static_cast<char>('a' + line % 26)) + "\n";
    // Sets the bytes on both sides of every multiple of 65536 to line feeds; e.g. bytes 65535 and
    // 65536 both become line feeds.
    for (std::size_t boundary = 65536; boundary < text.size(); boundary += 65536)
        text[boundary - 1] = text[boundary] = '\n';
    const auto path = m_folder / "db.xml";
    EXPECT_FALSE(WriteTextFile(path, text).has_value());
    EXPECT_TRUE(SameBytes(ReadFile(path), OnDisk(text)));
}

TEST_F(TextFile, NewFileIsReadableAndWritableByAllBeforeTheUmask)
{
    // umask returns the old mask, which is restored after the two writes; their results are not
    // checked here, only the modes they leave.
    const mode_t previous = ::umask(0);
    WriteTextFile(m_folder / "open.txt", "x");
    ::umask(022);
    WriteTextFile(m_folder / "masked.txt", "x");
    ::umask(previous);

    struct stat status {};
    ASSERT_EQ(::stat((m_folder / "open.txt").c_str(), &status), 0);
    // 0666 with no mask, and 0666 less 022, that is 0644, with the usual mask.
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    ASSERT_EQ(::stat((m_folder / "masked.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(TextFile, ReplacesTheFileSoThatAReaderOfTheOldOneReadsItWhole)
{
    const auto path = m_folder / "db.xml";
    const std::string old(100000, 'o');
    WriteFile(path, old);
    // Opened before the replacement; if the writer rewrote this file in place, this descriptor
    // would see the new bytes or a shorter file.
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    EXPECT_FALSE(WriteTextFile(path, "a\nb").has_value());

    // One byte more than the old size, so a longer file would show as well.
    std::string read(old.size() + 1, '\0');
    const auto count = ::pread(reader, read.data(), read.size(), 0);
    ::close(reader);
    ASSERT_GE(count, 0);
    read.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(read, old) << "the open file was cut or changed";
    EXPECT_EQ(ReadFile(path), "a\r\nb");
    // No temporary file may be left beside the target.
    EXPECT_EQ(FilesIn(m_folder.Path()), std::set<std::string> {"db.xml"});
}

TEST_F(TextFile, ReplacementKeepsThePermissionsOfTheOldFile)
{
    // Under umask 022, 0664 could not come from the umask, which would give 0644, so keeping it
    // shows the mode is copied from the old file.
    const mode_t previous = ::umask(022);
    for (const mode_t mode : {0600u, 0640u, 0664u, 0604u}) {
        const auto path = m_folder / "db.css";
        WriteFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_FALSE(WriteTextFile(path, "new").has_value());
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(ReadFile(path), "new");
    }
    ::umask(previous);
}

struct FailureCase
{
    const char* name;
    // Sets up the folder before the write; target is relative to the folder and reason is the text
    // the failure must carry.
    std::function<void(const TemporaryFolder&)> prepare;
    const char* target;
    std::string reason;

    friend void PrintTo(const FailureCase& failureCase, std::ostream* out) { *out << failureCase.name; }
};

class TextFileFailure : public testing::TestWithParam<FailureCase>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(TextFileFailure, NamesTheFileAndTheReasonAndLeavesTheFolderAsItWas)
{
    GetParam().prepare(m_folder);
    // Taken after preparation, so only the write's own effect is compared.
    const auto before = FolderContents(m_folder.Path());
    // In a child that the alarm ends, so that a write that waits for a reader fails the test
    // rather than holding it up.
    const auto report = RunInChildProcess([&] {
        ::alarm(10);
        const auto failure = WriteTextFile(m_folder / GetParam().target, "text\n");
        return failure ? failure->fileName + ": " + failure->reason : std::string("written");
    });
    ASSERT_TRUE(report.has_value());
    // Only the last part of target is named; e.g. missing/db.xml is reported as db.xml followed by
    // the text for ENOENT.
    EXPECT_EQ(*report, std::filesystem::path(GetParam().target).filename().string() + ": " + GetParam().reason);
    EXPECT_EQ(FolderContents(m_folder.Path()), before);
    // A symbolic link must be left pointing where it did, neither replaced nor followed.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        if (entry.is_symlink()) {
            EXPECT_EQ(std::filesystem::read_symlink(entry.path()), "target") << "the link was changed";
        }
    }
}

// Each case must fail without touching anything: no folder, a folder in the target's place, three
// kinds of symbolic link including one that points nowhere, and a named pipe.
const FailureCase kFailureCases[] = {
    {"MissingFolder", [](const TemporaryFolder&) {}, "missing/db.xml", std::strerror(ENOENT)},
    {"Directory", [](const TemporaryFolder& folder) { std::filesystem::create_directory(folder / "db.xml"); },
     "db.xml", std::strerror(EISDIR)},
    {"SymbolicLinkToAFile",
     [](const TemporaryFolder& folder) {
         WriteFile(folder / "target", "linked");
         std::filesystem::create_symlink("target", folder / "db.xml");
     },
     "db.xml", "it is a symbolic link, which Tabloom does not follow"},
    {"DanglingSymbolicLink", [](const TemporaryFolder& folder) { std::filesystem::create_symlink("target", folder / "db.xml"); },
     "db.xml", "it is a symbolic link, which Tabloom does not follow"},
    {"SymbolicLinkToAFolder",
     [](const TemporaryFolder& folder) {
         std::filesystem::create_directory(folder / "target");
         std::filesystem::create_symlink("target", folder / "db.xml");
     },
     "db.xml", "it is a symbolic link, which Tabloom does not follow"},
    {"NamedPipe", [](const TemporaryFolder& folder) { ASSERT_EQ(::mkfifo((folder / "db.xml").c_str(), 0600), 0); },
     "db.xml", "it is a named pipe, not a file"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextFileFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFile, ShortWriteLeavesTheOldFileWhole)
{
    // A file size limit makes the kernel take only part of the text and refuse the rest.
    const auto path = m_folder / "db.htm";
    WriteFile(path, "earlier run");
    const auto report = RunInChildProcess([&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of the signal
        // ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 100-byte limit lets part of the 1000 bytes through and refuses the rest; it holds in
        // the child only, and if it cannot be set the child reports no limit, which fails the
        // check below.
        const rlimit limit {100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        const auto failure = WriteTextFile(path, std::string(1000, 'x'));
        return failure ? failure->fileName + ": " + failure->reason : std::string("written");
    });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, std::string("db.htm: ") + std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path), "earlier run");
    EXPECT_EQ(FilesIn(m_folder.Path()), std::set<std::string> {"db.htm"}) << "a half-written file was left behind";
}

TEST_F(TextFile, FailureLeavesNoNewFileWhereThereWasNone)
{
    const auto report = RunInChildProcess([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        const auto failure = WriteTextFile(m_folder / "db.xml", std::string(1000, 'x'));
        // Only the reason is returned here; the folder must then be empty, with no partly written
        // file.
        return failure ? failure->reason : std::string("written");
    });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, std::strerror(EFBIG));
    EXPECT_TRUE(FilesIn(m_folder.Path()).empty());
}

// Lines of a record's length, with line feeds, written a line at a time until the pieces together
// pass the writer's buffer three times over; gives the text written.
std::string WriteLines(StreamedTextFile& file)
{
    std::string text;
    for (int line = 0; text.size() < 3'500'000; ++line) {
        const std::string piece = "<record>" + std::to_string(line) + std::string(static_cast<std::size_t>(line % 90), 'x') + "</record>\n";
        file.Write(piece);
        text += piece;
    }
    return text;
}

TEST_F(TextFile, StreamedFileTakesItsPlaceOnlyWhenCommitted)
{
    const auto path = m_folder / "db.xml";
    WriteFile(path, "earlier run");
    StreamedTextFile file(path);
    const std::string text = WriteLines(file);
    // Before Commit the target keeps its old text and the new text sits in a second file beside
    // it.
    EXPECT_EQ(ReadFile(path), "earlier run");
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 2u) << "the new file is not being written beside";

    // After Commit the second file is gone and the target holds the text in the form OnDisk gives
    // it.
    EXPECT_FALSE(file.Commit().has_value());
    EXPECT_TRUE(SameBytes(ReadFile(path), OnDisk(text))) << "the committed file differs from the text written";
    EXPECT_EQ(FilesIn(m_folder.Path()), std::set<std::string> {"db.xml"});
}

TEST_F(TextFile, StreamedFileCommittedAfterItWasAbandonedSaysItWasNotWritten)
{
    const auto path = m_folder / "db.xml";
    WriteFile(path, "earlier run");
    StreamedTextFile file(path);
    WriteLines(file);
    // After Abandon nothing may be committed: Commit reports the generic message for ECANCELED and
    // the old file stays.
    file.Abandon();
    const auto failure = file.Commit();
    ASSERT_TRUE(failure.has_value()) << "a file never written was reported as written";
    EXPECT_EQ(failure->fileName + ": " + failure->reason, "db.xml: " + std::generic_category().message(ECANCELED));
    EXPECT_EQ(ReadFile(path), "earlier run");
}

struct UncommittedCase
{
    const char* name;
    // Ends the streamed file without Commit; the optional lets a case destroy the file mid-test
    // with reset.
    std::function<void(std::optional<StreamedTextFile>&)> end;

    friend void PrintTo(const UncommittedCase& uncommittedCase, std::ostream* out) { *out << uncommittedCase.name; }
};

class StreamedTextFileUncommitted : public testing::TestWithParam<UncommittedCase>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(StreamedTextFileUncommitted, LeavesNothingBesideTheOldFile)
{
    const auto path = m_folder / "db.xml";
    WriteFile(path, "earlier run");
    const auto before = FolderContents(m_folder.Path());
    std::optional<StreamedTextFile> file(std::in_place, path);
    WriteLines(*file);
    GetParam().end(file);
    // Each way of ending must remove the file written beside the target.
    EXPECT_EQ(FolderContents(m_folder.Path()), before);
}

const UncommittedCase kUncommittedCases[] = {
    {"Abandoned", [](std::optional<StreamedTextFile>& file) { file->Abandon(); }},
    {"Destroyed", [](std::optional<StreamedTextFile>& file) { file.reset(); }},
    {"DestroyedAfterAbandon",
     [](std::optional<StreamedTextFile>& file) {
         file->Abandon();
         file.reset();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, StreamedTextFileUncommitted, testing::ValuesIn(kUncommittedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFile, StreamedFileFailingMidwayLeavesTheOldFileWholeAndSaysWhyOnCommit)
{
    // The limit lets the first pieces through and refuses a later one.
    const auto path = m_folder / "db.xml";
    WriteFile(path, "earlier run");
    const auto report = RunInChildProcess([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // 1.5 million bytes is less than the 3.5 million written, so some Write part way through
        // is refused; Commit must then report EFBIG, the old file must stay, and no second file
        // may be left.
        const rlimit limit {1'500'000, 1'500'000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        StreamedTextFile file(path);
        WriteLines(file);
        const auto failure = file.Commit();
        return failure ? failure->fileName + ": " + failure->reason : std::string("written");
    });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, std::string("db.xml: ") + std::strerror(EFBIG));
    EXPECT_EQ(ReadFile(path), "earlier run");
    EXPECT_EQ(FilesIn(m_folder.Path()), std::set<std::string> {"db.xml"}) << "a half-written file was left behind";
}

} // namespace
