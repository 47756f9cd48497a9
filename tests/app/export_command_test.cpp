/*
 * Runs the built program with --export-page and checks the page it saves and what it prints.
 * Before each test the fixture publishes a one-record table into one temporary folder. The
 * successful tests export that table. The failure cases point the export at a folder or a file
 * under a second, empty folder. They require exit code 1, one exact line on standard error, and no
 * regular file written under that folder.
 */
#include "publish/publish.h"
#include "tabloom_process.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

namespace {

class ExportCommandTest : public testing::Test
{
protected:
    // SetUp runs before every test and failure case, so each starts with a published table. The
    // Town cell holds text that would close a script element, and the first test requires db.xml
    // to appear in the page unchanged.
    void SetUp() override { Publish({{"Ann", "</script><script>alert(1)</script>", "", ""}}, {"Name", "Town", "", ""}, published.Path()); }

    // Source of every export.
    TemporaryFolder published;
    // Receives the exported page; in the failure cases it must end up holding no regular file.
    TemporaryFolder target;
};

TEST_F(ExportCommandTest, SavesTheWholePageWithoutADisplayAndSaysNothing)
{
    const auto file = target / "db-today.htm";
    Tabloom tabloom({"--export-page", QString::fromStdString(file.string()), FolderArgument(published)});
    // ASSERT stops here so the file is not read when the export failed; the program's error text
    // is shown instead.
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    EXPECT_EQ(tabloom.StandardError(), "");
    EXPECT_EQ(tabloom.StandardOutput(), "");
    const std::string page = ReadFile(file);
    // The page must start with CRLF line ends, a UTF-8 charset meta and then a
    // Content-Security-Policy meta; on failure the first 100 characters are printed.
    EXPECT_TRUE(page.starts_with("<HTML>\r\n<HEAD>\r\n<meta charset=\"UTF-8\">\r\n<meta http-equiv=\"Content-Security-Policy\"")) << page.substr(0, 100);
    // The whole text of db.xml must appear inside the page byte for byte.
    EXPECT_NE(page.find(ReadFile(published / "db.xml")), std::string::npos);
}

TEST_F(ExportCommandTest, SavesThePageOfTheCurrentFolderWhenNoneIsNamed)
{
    // The second argument is the working folder. With no FOLDER the export reads the current
    // folder, and the relative name page.htm lands there too.
    Tabloom tabloom({"--export-page", "page.htm"}, published.Path());
    ASSERT_EQ(tabloom.ExitCode(), 0) << tabloom.StandardError().toStdString();
    EXPECT_TRUE(ReadFile(published / "page.htm").starts_with("<HTML>\r\n<HEAD>\r\n<meta"));
}

// Folder and file are functions because they depend on temporary folders that exist only once the
// fixture is built.
struct ExportFailureCase
{
    const char* name;
    // The folder to export from and the file to save, given the published and the target folder.
    std::filesystem::path (*folder)(const TemporaryFolder& published, const TemporaryFolder& target);
    std::filesystem::path (*file)(const TemporaryFolder& target);
    // The message on standard error, after "tabloom: ", with the folder or file it names as %s.
    const char* message;
    // Chooses whether %s in the message is replaced by the file path (true) or the folder path
    // (false).
    bool namesFile = false;
};

void PrintTo(const ExportFailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class ExportFailureTest : public ExportCommandTest, public testing::WithParamInterface<ExportFailureCase>
{
};

TEST_P(ExportFailureTest, SaysWhyOnStandardErrorAndSavesNothing)
{
    const ExportFailureCase& failure = GetParam();
    // Called before the file function; FolderWithoutPage creates its empty folder as a side effect
    // here.
    const auto folder = failure.folder(published, target);
    const auto file = failure.file(target);
    Tabloom tabloom({"--export-page", QString::fromStdString(file.string()), QString::fromStdString(folder.string())});
    EXPECT_EQ(tabloom.ExitCode(), 1);
    const std::string named = failure.namesFile ? file.string() : folder.string();
    std::string expected = std::string("tabloom: ") + failure.message + "\n";
    // Each message holds exactly one %s. For example, MissingFolder expects "tabloom: There is no
    // folder <target>/missing.\n".
    expected.replace(expected.find("%s"), 2, named);
    EXPECT_EQ(tabloom.StandardError().toStdString(), expected);
    // Folders may remain, since FolderWithoutPage creates one, so only regular files count as
    // something saved.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target.Path()))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

// The third case leaves the folder valid and makes the file's parent missing. Its message
// therefore names the file and ends with the system's error text.
INSTANTIATE_TEST_SUITE_P(
    Failures, ExportFailureTest,
    testing::Values(
        ExportFailureCase {"MissingFolder", [](const TemporaryFolder&, const TemporaryFolder& t) { return t / "missing"; },
                           [](const TemporaryFolder& t) { return t / "page.htm"; }, "There is no folder %s."},
        ExportFailureCase {"FolderWithoutPage",
                           [](const TemporaryFolder&, const TemporaryFolder& t) {
                               std::filesystem::create_directory(t / "empty");
                               return t / "empty";
                           },
                           [](const TemporaryFolder& t) { return t / "page.htm"; },
                           "There is no page in %s yet (no db.htm). Start Tabloom in that folder, type your records and press Finish first."},
        ExportFailureCase {"FileInAMissingFolder", [](const TemporaryFolder& p, const TemporaryFolder&) { return p.Path(); },
                           [](const TemporaryFolder& t) { return t / "missing" / "page.htm"; },
                           "The page could not be saved as %s: No such file or directory", true}),
    [](const testing::TestParamInfo<ExportFailureCase>& info) { return info.param.name; });

} // namespace
