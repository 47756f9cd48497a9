/*
 * Checks what Publish writes: eight files, each equal to its builder's text after OnDisk, with
 * CRLF line ends and no byte-order mark. Files are replaced so that a reader holding an old file
 * still reads it whole, and each file keeps its permission bits. Permission cases run Publish in a
 * forked child, as nobody when the tests are root. The child turns the PublishResult into text
 * with Report, and ReadReport parses it back in the parent. Memory cases cap the child's address
 * space just above its use, so a huge cell or caption makes one allocation fail at a known step.
 */
#include "publish/publish.h"

#include "publish/record_data.h"
#include "publish/sort_stylesheet.h"
#include "tests/publish/child_process.h"
#include "tests/support/test_folder.h"
#include "viewer/search_script.h"
#include "viewer/viewer_page.h"
#include "viewer/viewer_style_sheet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two rows with their last two cells empty; the sizes in WorkedExample are worked from these and
// kCaptions.
const std::vector<Record> kRows {{"Apple", "Red", "", ""}, {"Lemon", "Yellow", "", ""}};
const Captions kCaptions {"Fruit", "Colour", "", ""};

// The bytes each of the eight files must hold after publishing rows and captions.
std::map<std::string, std::string> ExpectedFiles(const std::vector<Record>& rows, const Captions& captions)
{
    // Rebuilds each file from the builders and OnDisk, so comparing against it checks that each
    // file holds its builder's text as written to disk.
    std::array<std::string, 4> sortButtons;
    // Positions run 1 to 4 and captions from 0, so button 1 takes captions[0], "Fruit" for
    // kCaptions.
    for (int position = 1; position <= 4; ++position)
        sortButtons[position - 1] = BuildSortButton(position, captions[position - 1]);
    return {
        {"db.xml", OnDisk(BuildRecordData(rows))},
        {"by1.xsl", OnDisk(BuildSortStylesheet(1))},
        {"by2.xsl", OnDisk(BuildSortStylesheet(2))},
        {"by3.xsl", OnDisk(BuildSortStylesheet(3))},
        {"by4.xsl", OnDisk(BuildSortStylesheet(4))},
        {"db.htm", OnDisk(BuildViewerPage(sortButtons))},
        {"findT.js", OnDisk(BuildSearchScript())},
        {"db.css", OnDisk(BuildViewerStyleSheet())},
    };
}

class PublishFiles : public testing::Test
{
protected:
    TemporaryFolder m_folder;
};

TEST_F(PublishFiles, EmptyListWritesAllEightFilesAtTheirSizes)
{
    // Even with no rows and blank captions, every file is written; the sizes below are those of
    // this empty run.
    const PublishResult result = Publish({}, {"", "", "", ""}, m_folder.Path());
    EXPECT_TRUE(result.notWritten.empty());
    EXPECT_FALSE(result.outOfMemory);

    const std::map<std::string, std::uintmax_t> sizes {
        {"by1.xsl", 321}, {"by2.xsl", 321},  {"by3.xsl", 321}, {"by4.xsl", 321},
        {"db.htm", 3022}, {"findT.js", 483}, {"db.css", 752},
    };
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 8u);
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(std::filesystem::file_size(m_folder / name.c_str()), size) << name;
    // With no rows, db.xml is only the declaration, the root element and one blank line between
    // its tags: 53 bytes.
    EXPECT_EQ(ReadFile(m_folder / "db.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<db>\r\n\r\n</db>");
}

TEST_F(PublishFiles, WorkedExample)
{
    Publish({{"Apple", "Red", "", ""}}, kCaptions, m_folder.Path());
    EXPECT_EQ(ReadFile(m_folder / "db.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                             "<db>\r\n"
                                             "\r\n"
                                             "<dbparent>\r\n"
                                             "<fld1>Apple</fld1>\r\n"
                                             "<fld2>Red</fld2>\r\n"
                                             "<fld3></fld3>\r\n"
                                             "<fld4></fld4>\r\n"
                                             "</dbparent>\r\n"
                                             "\r\n"
                                             "</db>");
    Publish(kRows, kCaptions, m_folder.Path());
    // 246 bytes. The one-row file above is 148, and the Lemon block adds 98: 12 for its opening
    // line, 20 and 21 for the two filled cells, 15 for each empty one, 13 for the closing line and
    // 2 for the blank line after it.
    EXPECT_EQ(std::filesystem::file_size(m_folder / "db.xml"), 246u);
    // The empty run's 3022 bytes plus the 5 bytes of "Fruit" and 6 of "Colour", so each caption
    // adds exactly its own length.
    EXPECT_EQ(std::filesystem::file_size(m_folder / "db.htm"), 3022u + 5 + 6);
}

TEST_F(PublishFiles, EachFileHoldsItsTextWithCrLfAndNothingElse)
{
    // Format placeholders, markup characters, spaces, quotes, non-ASCII letters and a line feed
    // inside a cell, all of which must come out as the builders give them.
    const std::vector<Record> rows {{"%s", "<&>", " blank ", "Größe"}, {"line\nbreak", "\"", "", "%d"}};
    const Captions captions {"Size \"XL\"", "%s", "名前", ""};
    Publish(rows, captions, m_folder.Path());

    const auto expected = ExpectedFiles(rows, captions);
    const std::map<std::string, std::string> endings {
        {"db.xml", "</db>"},   {"by1.xsl", "</db>"}, {"by2.xsl", "</db>"},    {"by3.xsl", "</db>"},
        {"by4.xsl", "</db>"},  {"db.htm", "</HTML>"}, {"findT.js", "}\r\n"}, {"db.css", "}\r\n"},
    };
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 8u);
    for (const auto& [name, contentType] : res::kPublishedFiles) {
        const std::string bytes = ReadFile(m_folder / name);
        EXPECT_EQ(bytes, expected.at(name)) << name;
        EXPECT_TRUE(bytes.ends_with(endings.at(name))) << name;
        // No UTF-8 byte-order mark at the start of any file.
        EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << name;
        // Every line feed, including the one inside the cell "line\nbreak", must follow a carriage
        // return. index > 0 keeps a file that starts with a line feed from reading before its
        // first byte.
        for (std::size_t index = bytes.find('\n'); index != std::string::npos; index = bytes.find('\n', index + 1))
            ASSERT_TRUE(index > 0 && bytes[index - 1] == '\r') << name << ": bare line feed at " << index;
    }
}

TEST_F(PublishFiles, PublishingTwiceGivesIdenticalFiles)
{
    // A second run over the same input must write the same bytes, so publishing is deterministic.
    Publish(kRows, kCaptions, m_folder.Path());
    std::map<std::string, std::string> first;
    for (const auto& [name, contentType] : res::kPublishedFiles)
        first[name] = ReadFile(m_folder / name);
    Publish(kRows, kCaptions, m_folder.Path());
    for (const auto& [name, contentType] : res::kPublishedFiles)
        EXPECT_EQ(ReadFile(m_folder / name), first[name]) << name;
}

TEST_F(PublishFiles, AFileOpenWhilePublishingReadsAsTheOldFileWhole)
{
    // As a browser loading the page while Finish runs: each file it opened before reads to its
    // end as it was, and the next open finds the new file.
    Publish({{std::string(200000, 'o'), "", "", ""}}, {"Old", "", "", ""}, m_folder.Path());
    // Each file is opened and its old bytes kept before the second run. The 200000-byte cell makes
    // the old db.xml far longer than the new one.
    std::map<std::string, std::pair<int, std::string>> opened;
    for (const auto& [name, contentType] : res::kPublishedFiles)
        opened[name] = {::open((m_folder / name).c_str(), O_RDONLY | O_CLOEXEC), ReadFile(m_folder / name)};

    Publish(kRows, kCaptions, m_folder.Path());

    const auto expected = ExpectedFiles(kRows, kCaptions);
    for (const auto& [name, file] : opened) {
        const auto& [descriptor, old] = file;
        ASSERT_GE(descriptor, 0) << name;
        // One byte more than the old text is asked for, so a file that grew shows as a longer
        // read; a failed read counts as nothing read.
        std::string read(old.size() + 1, '\0');
        const auto count = ::pread(descriptor, read.data(), read.size(), 0);
        ::close(descriptor);
        read.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        // The old descriptor still reads the old text whole, so the new file did not overwrite it
        // in place, while a new open already finds the new text.
        EXPECT_EQ(read, old) << name;
        EXPECT_EQ(ReadFile(m_folder / name.c_str()), expected.at(name)) << name;
    }
}

TEST_F(PublishFiles, EachFileKeepsItsPermissions)
{
    // Two different modes are set after a first run, and the second run must leave both as they
    // were.
    Publish(kRows, kCaptions, m_folder.Path());
    ASSERT_EQ(::chmod((m_folder / "db.xml").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((m_folder / "db.htm").c_str(), 0664), 0);
    Publish(kRows, kCaptions, m_folder.Path());
    struct stat status {};
    ASSERT_EQ(::stat((m_folder / "db.xml").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat((m_folder / "db.htm").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
}

TEST_F(PublishFiles, CaptionsGoIntoThePageAlone)
{
    Publish(kRows, {"Fruitname", "Colourname", "", ""}, m_folder.Path());
    for (const auto& [name, contentType] : res::kPublishedFiles) {
        // Only db.htm may hold the caption text; no row holds "Fruitname", so a match elsewhere
        // would mean the caption went into another file.
        const bool inPage = std::string_view(name) == "db.htm";
        EXPECT_EQ(ReadFile(m_folder / name).find("Fruitname") != std::string::npos, inPage) << name;
    }
}

TEST_F(PublishFiles, TheStylesheetsOfUnusedPositionsAreWrittenToo)
{
    // Only two columns are used, yet by3.xsl and by4.xsl are still written, each with its own sort
    // key.
    Publish({{"Name", "Address", "", ""}}, {"Name", "Address", "", ""}, m_folder.Path());
    EXPECT_NE(ReadFile(m_folder / "by3.xsl").find("order-by=\"+ fld3\""), std::string::npos);
    EXPECT_NE(ReadFile(m_folder / "by4.xsl").find("order-by=\"+ fld4\""), std::string::npos);
}

TEST_F(PublishFiles, EmptyFolderMeansTheCurrentFolder)
{
    const auto previous = std::filesystem::current_path();
    // An empty path publishes into the working directory. That directory is moved into the
    // temporary folder and restored right after, so later tests keep their own.
    std::filesystem::current_path(m_folder.Path());
    const PublishResult result = Publish(kRows, kCaptions, {});
    std::filesystem::current_path(previous);
    EXPECT_TRUE(result.notWritten.empty());
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 8u);
}

// Publishing where permission bits take effect: as the user nobody in a child when the tests
// run as root, whose writes no permission bit stops.
struct Outcome
{
    std::vector<std::string> notWritten; // "name: reason"
    // Set when the run stopped because an allocation failed.
    bool outOfMemory = false;
};

// The first line tells the memory outcome. Then comes one "name: reason" line per failure, each
// ending in a line feed, the form ReadReport expects.
std::string Report(const PublishResult& result)
{
    std::string report = result.outOfMemory ? "out of memory\n" : "memory sufficed\n";
    for (const auto& failure : result.notWritten)
        report += failure.fileName + ": " + failure.reason + "\n";
    return report;
}

std::optional<Outcome> ReadReport(const std::optional<std::string>& report)
{
    // Any other text, such as a failed child or a report that privileges or the address space
    // could not be changed, gives no outcome.
    if (!report || !(report->starts_with("out of memory\n") || report->starts_with("memory sufficed\n")))
        return std::nullopt;
    Outcome outcome;
    outcome.outOfMemory = report->starts_with("out of memory\n");
    std::string_view lines(*report);
    // Drops the first line. Each later line is one failure, and since Report ends each with a line
    // feed, every pass removes a whole line.
    lines.remove_prefix(lines.find('\n') + 1);
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        outcome.notWritten.emplace_back(lines.substr(0, end));
        lines.remove_prefix(end + 1);
    }
    return outcome;
}

// The same "name: reason" text Report writes, with the system's message for error.
std::string Failure(const char* name, int error)
{
    return std::string(name) + ": " + std::strerror(error);
}

// prepare spoils the folder before Publish runs. notWritten lists the failures in the order
// Publish reports them. keptContent maps files to the text they must still hold.
struct FaultCase
{
    const char* name;
    std::function<void(const TemporaryFolder&)> prepare;
    std::vector<std::string> notWritten;
    std::map<std::string, std::string> keptContent; // files that must keep what they held

    friend void PrintTo(const FaultCase& faultCase, std::ostream* out) { *out << faultCase.name; }
};

// Read bits only, for owner, group and others, so the unprivileged user cannot open the file for
// writing.
void MakeReadOnlyFile(const std::filesystem::path& path, const std::string& content)
{
    WriteFile(path, content);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                           | std::filesystem::perms::others_read);
}

// Failures for every published file, in the order of res::kPublishedFiles, which is the order the
// tests expect Publish to report them in.
std::vector<std::string> EveryFileFailing(int error)
{
    std::vector<std::string> failures;
    for (const auto& [name, contentType] : res::kPublishedFiles)
        failures.push_back(Failure(name, error));
    return failures;
}

// The write-protected folder keeps read and execute, so no file can be created in it. If followed,
// "/dev/full" would fail every write, and "missing" would create a file through a dangling link;
// both links are refused by name instead. The last case shows that failures at the second sort
// sheet and at the script do not stop the files after them.
const FaultCase kFaultCases[] = {
    {"ReadOnlyDbXml", [](const TemporaryFolder& folder) { MakeReadOnlyFile(folder / "db.xml", "earlier run"); },
     {Failure("db.xml", EACCES)},
     {{"db.xml", "earlier run"}}},
    {"FolderWithoutWritePermission",
     [](const TemporaryFolder& folder) {
         std::filesystem::permissions(folder.Path(),
                                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                          | std::filesystem::perms::group_read | std::filesystem::perms::group_exec
                                          | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
     },
     EveryFileFailing(EACCES),
     {}},
    {"DirectoryNamedDbXml", [](const TemporaryFolder& folder) { std::filesystem::create_directory(folder / "db.xml"); },
     {Failure("db.xml", EISDIR)},
     {}},
    {"SymbolicLinks",
     [](const TemporaryFolder& folder) {
         std::filesystem::create_symlink("/dev/full", folder / "db.xml");
         std::filesystem::create_symlink("missing", folder / "db.css");
     },
     {"db.xml: it is a symbolic link, which Tabloom does not follow",
      "db.css: it is a symbolic link, which Tabloom does not follow"},
     {}},
    {"FailuresInTheMiddle",
     [](const TemporaryFolder& folder) {
         MakeReadOnlyFile(folder / "by2.xsl", "old sort");
         std::filesystem::create_directory(folder / "findT.js");
     },
     {Failure("by2.xsl", EACCES), Failure("findT.js", EISDIR)},
     {{"by2.xsl", "old sort"}}},
};

class PublishFaults : public testing::TestWithParam<FaultCase>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(PublishFaults, AreReturnedAndEveryOtherFileIsWritten)
{
    // As root, the folder is handed to nobody, the user the child publishes as, so that user may
    // write in it unless a case takes that away. prepare then runs here, in the parent, still as
    // root.
    if (::geteuid() == 0 && ::chown(m_folder.Path().c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0)
        GTEST_SKIP() << "cannot hand the folder to the unprivileged user: " << std::strerror(errno);
    GetParam().prepare(m_folder);

    // Privileges are dropped only in the child, so the parent keeps its identity for later tests.
    const auto report = RunInChildProcess([&] {
        if (!DropPrivileges())
            return std::string("cannot drop privileges: ") + std::strerror(errno);
        return Report(Publish(kRows, kCaptions, m_folder.Path()));
    });
    ASSERT_TRUE(report.has_value());
    if (report->starts_with("cannot drop privileges"))
        GTEST_SKIP() << "no unprivileged user to publish as, so permission bits stop no write: " << *report;
    const auto outcome = ReadReport(report);
    ASSERT_TRUE(outcome.has_value()) << *report;

    EXPECT_FALSE(outcome->outOfMemory);
    EXPECT_EQ(outcome->notWritten, GetParam().notWritten);
    const auto expected = ExpectedFiles(kRows, kCaptions);
    // Kept files must still hold their old text, and any other regular file must hold the new
    // text. Links and directories are not regular under symlink_status and are passed over.
    for (const auto& [name, contentType] : res::kPublishedFiles) {
        const auto path = m_folder / name;
        if (GetParam().keptContent.contains(name)) {
            EXPECT_EQ(ReadFile(path), GetParam().keptContent.at(name)) << name;
        } else if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) {
            EXPECT_EQ(ReadFile(path), expected.at(name)) << name;
        }
    }
    // Each file not failed is written as a regular file, and each kept one stays a regular file.
    // ReadOnlyDbXml gives 7 + 1 = 8, and FailuresInTheMiddle gives 6 + 1 = 7 with findT.js a
    // directory. SymbolicLinks gives 6 + 0, and the write-protected folder 0.
    const std::size_t written = 8 - GetParam().notWritten.size();
    std::size_t regularFiles = 0;
    for (const auto& [name, contentType] : res::kPublishedFiles)
        regularFiles += std::filesystem::is_regular_file(std::filesystem::symlink_status(m_folder / name));
    EXPECT_EQ(regularFiles, written + GetParam().keptContent.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishFaults, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No child is needed: a missing folder fails every file with ENOENT whatever the user, in the
// order of res::kPublishedFiles.
TEST(PublishFaults, MissingFolderFailsEveryFile)
{
    TemporaryFolder folder;
    const PublishResult result = Publish(kRows, kCaptions, folder / "missing");
    std::vector<std::string> failures;
    for (const auto& failure : result.notWritten)
        failures.push_back(failure.fileName + ": " + failure.reason);
    EXPECT_EQ(failures, EveryFileFailing(ENOENT));
}

// Running out of memory, made real with an address-space limit in a child: the run stops where
// the allocation fails, files written before stay, later ones are not written.
struct MemoryCase
{
    const char* name;
    char hugeCell; // the byte a huge cell 1 is made of, 0 for none
    std::size_t hugeCaptionPosition; // 1 to 4, 0 for none
    std::size_t headroom; // address space allowed beyond what the child already uses
    // Files the run must have written before it stopped; every other one keeps "earlier run".
    std::set<std::string> written;

    friend void PrintTo(const MemoryCase& memoryCase, std::ostream* out) { *out << memoryCase.name; }
};

class PublishOutOfMemory : public testing::TestWithParam<MemoryCase>
{
protected:
    TemporaryFolder m_folder;
};

// Reads the VmSize line of /proc/self/status, given in kB. "VmSize:   12345 kB" gives 12345 × 1024
// bytes, since std::stoul skips the spaces and stops at " kB". Without the line it gives 0,
// leaving only the headroom as the limit.
std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmSize:"))
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// Publishes in a child whose address space may grow by headroom beyond what it holds once
// makeInputs has given the rows and captions, made in the child so that the parent is spared them.
std::optional<Outcome> PublishWithinMemory(std::size_t headroom, const std::filesystem::path& folder,
                                           const std::function<std::pair<std::vector<Record>, Captions>()>& makeInputs)
{
    return ReadReport(RunInChildProcess([&] {
        // The inputs are made before the limit is set, so their own size counts as address space
        // in use, and only the headroom is left for Publish.
        const auto [rows, captions] = makeInputs();
        // Only the soft limit is set; the hard limit stays unlimited.
        const rlimit limit {AddressSpaceInUse() + headroom, RLIM_INFINITY};
        // A child that cannot set the limit returns a text that ReadReport rejects, so the test
        // fails rather than publishing without a limit.
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return std::string("cannot limit the address space");
        return Report(Publish(rows, captions, folder));
    }));
}

#ifdef TABLOOM_ADDRESS_SANITIZER
// Expands to a skip under AddressSanitizer and to nothing otherwise.
#define SKIP_WITHOUT_ADDRESS_SPACE_LIMIT() \
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space, so an address-space limit cannot be set"
#else
#define SKIP_WITHOUT_ADDRESS_SPACE_LIMIT() static_cast<void>(0)
#endif

TEST_P(PublishOutOfMemory, StopsAndKeepsTheFilesWrittenBefore)
{
    SKIP_WITHOUT_ADDRESS_SPACE_LIMIT();
    // 256 MiB is four times the 64 MiB headroom, so no allocation holding a copy of the huge text
    // can succeed.
    constexpr std::size_t kHuge = 256u << 20;
    // Every file starts as "earlier run", so a file the stopped run never reached can be told
    // apart from one it wrote.
    for (const auto& [name, contentType] : res::kPublishedFiles)
        WriteFile(m_folder / name, "earlier run");

    // The lambda captures this so that the child can read the case through GetParam.
    const auto outcome = PublishWithinMemory(GetParam().headroom, m_folder.Path(), [this] {
        std::vector<Record> rows = kRows;
        Captions captions = kCaptions;
        if (GetParam().hugeCell != 0)
            rows.push_back({std::string(kHuge, GetParam().hugeCell), "", "", ""});
        if (GetParam().hugeCaptionPosition != 0)
            captions[GetParam().hugeCaptionPosition - 1] = std::string(kHuge, 'x');
        return std::pair(std::move(rows), std::move(captions));
    });
    ASSERT_TRUE(outcome.has_value());
    // Running out of memory is reported on its own, not as a file that could not be written.
    EXPECT_TRUE(outcome->outOfMemory);
    EXPECT_TRUE(outcome->notWritten.empty());

    const auto expected = ExpectedFiles(kRows, kCaptions);
    for (const auto& [name, contentType] : res::kPublishedFiles) {
        if (GetParam().written.contains(name))
            EXPECT_EQ(ReadFile(m_folder / name), expected.at(name)) << name;
        else
            EXPECT_EQ(ReadFile(m_folder / name), "earlier run") << name;
    }
}

constexpr std::size_t kMegabyte = 1u << 20;

// The written sets pin the order of the run. A huge cell stops it at db.xml, before any file is
// written. A huge caption for position p stops it after db.xml and the sheets of the positions
// before p.
const MemoryCase kMemoryCases[] = {
    {"BuildingRecordData", 'x', 0, 64 * kMegabyte, {}},
    {"BuildingSortButton1", 0, 1, 64 * kMegabyte, {"db.xml"}},
    {"BuildingSortButton4", 0, 4, 64 * kMegabyte, {"db.xml", "by1.xsl", "by2.xsl", "by3.xsl"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PublishOutOfMemory, testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PublishOutOfMemory, EnoughMemoryUnderTheSameLimitPublishesEverything)
{
    // The limit above fails a run only through the huge text, not through the ordinary ones.
    SKIP_WITHOUT_ADDRESS_SPACE_LIMIT();
    TemporaryFolder folder;
    const auto outcome = PublishWithinMemory(64u << 20, folder.Path(), [] { return std::pair(kRows, kCaptions); });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->outOfMemory);
    EXPECT_TRUE(outcome->notWritten.empty());
    EXPECT_EQ(ReadFile(folder / "db.htm"), ExpectedFiles(kRows, kCaptions).at("db.htm"));
}

TEST(PublishOutOfMemory, LineEndsNeedNoCopyOfTheText)
{
    // Room for db.xml once, but not for a second copy with a carriage return before each line feed.
    SKIP_WITHOUT_ADDRESS_SPACE_LIMIT();
    // The 48 MiB cell is made before the limit, so the 64 MiB headroom must hold db.xml's text of
    // about 48 MiB once. A copy with a carriage return added for each line feed would need about
    // 96 MiB more.
    constexpr std::size_t kLineFeeds = 48u << 20;
    TemporaryFolder folder;
    const auto outcome = PublishWithinMemory(kLineFeeds + (16u << 20), folder.Path(), [] {
        return std::pair(std::vector<Record> {{std::string(kLineFeeds, '\n'), "", "", ""}}, kCaptions);
    });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->outOfMemory);
    EXPECT_TRUE(outcome->notWritten.empty());
    // Each line feed is written as two bytes, so the file is the empty-row db.xml (148 − 5 − 3 =
    // 140 bytes) plus 2 × 48 MiB.
    EXPECT_EQ(std::filesystem::file_size(folder / "db.xml"),
              ExpectedFiles({{"", "", "", ""}}, kCaptions).at("db.xml").size() + 2 * kLineFeeds);
}

struct MessageCase
{
    const char* name;
    std::vector<FileFailure> notWritten;
    std::string message;

    friend void PrintTo(const MessageCase& messageCase, std::ostream* out) { *out << messageCase.name; }
};

class NotWrittenMessage : public testing::TestWithParam<MessageCase>
{
};

TEST_P(NotWrittenMessage, NamesEachFileAndReason)
{
    // Only notWritten is set, so DescribeNotWritten is checked on the list alone.
    PublishResult result;
    result.notWritten = GetParam().notWritten;
    EXPECT_EQ(DescribeNotWritten(result), GetParam().message);
}

// When every file was written, the message is empty. Otherwise a header line comes first, then one
// "name: reason" line per file, joined by line feeds with none at the end. The placeholder case
// shows that names and reasons are copied as text, not used as a format.
const MessageCase kMessageCases[] = {
    {"EverythingWritten", {}, ""},
    {"OneFile", {{"db.xml", "Permission denied"}}, "These files were not written:\ndb.xml: Permission denied"},
    {"TwoFiles",
     {{"db.xml", "No space left on device"}, {"db.htm", "Is a directory"}},
     "These files were not written:\ndb.xml: No space left on device\ndb.htm: Is a directory"},
    {"ReasonWithPlaceholder", {{"%s", "100% %s"}}, "These files were not written:\n%s: 100% %s"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NotWrittenMessage, testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotWrittenMessage, FromARealFailure)
{
    TemporaryFolder folder;
    // A directory in place of db.css makes just that file fail, with the system's EISDIR text.
    std::filesystem::create_directory(folder / "db.css");
    EXPECT_EQ(DescribeNotWritten(Publish(kRows, kCaptions, folder.Path())),
              std::string("These files were not written:\ndb.css: ") + std::strerror(EISDIR));
}

} // namespace
