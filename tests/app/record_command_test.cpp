// tabloom FOLDER started without a display: a FOLDER that is no folder is refused before the
// program needs one, so the refusal itself proves that no window was opened.
#include "tabloom_process.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One way of starting tabloom with a bad FOLDER; arguments builds the command line from the
// temporary folder so paths can be absolute, and exitCode is 1 for a missing folder or a file, 2
// for an empty name or FOLDER given with --choose-folder.
struct FolderFailureCase
{
    const char* name;
    std::function<QStringList(const TemporaryFolder&)> arguments;
    int exitCode;
    // What standard error says after "tabloom: ", with {folder} for the folder's path.
    std::string message;
};

// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const FolderFailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class FolderFailureTest : public testing::TestWithParam<FolderFailureCase>
{
};

TEST_P(FolderFailureTest, SaysWhyOnStandardErrorAndWritesNothing)
{
    const FolderFailureCase& c = GetParam();
    TemporaryFolder folder;
    // notes.txt makes the folder non-empty and is the file the FileInsteadOfFolder case names.
    WriteFile(folder / "notes.txt", "kept");
    const auto before = FolderContents(folder.Path());

    // The working folder is the temporary folder, so the relative "records" resolves inside it and
    // the message shows {folder}/records.
    Tabloom tabloom(c.arguments(folder), folder.Path());
    EXPECT_EQ(tabloom.ExitCode(), c.exitCode);
    const std::string expected = WithFolder(c.message, folder.Path());
    // Only the first line is checked; whatever follows it is free.
    EXPECT_TRUE(tabloom.StandardError().toStdString().starts_with("tabloom: " + expected + "\n"))
        << tabloom.StandardError().toStdString();
    EXPECT_EQ(tabloom.StandardOutput(), "");
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

// The last lambda names each instance after its case, so case names must stay valid test name
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderFailureTest,
    testing::Values(
        FolderFailureCase{"MissingFolder",
                          [](const TemporaryFolder& f) { return QStringList{FolderArgument(f) + "/records"}; }, 1,
                          "There is no folder {folder}/records."},
        FolderFailureCase{"MissingFolderNamedRelatively", [](const TemporaryFolder&) { return QStringList{"records"}; },
                          1, "There is no folder {folder}/records."},
        FolderFailureCase{"FileInsteadOfFolder",
                          [](const TemporaryFolder& f) { return QStringList{FolderArgument(f) + "/notes.txt"}; }, 1,
                          "{folder}/notes.txt is not a folder."},
        FolderFailureCase{"EmptyFolderName", [](const TemporaryFolder&) { return QStringList{""}; }, 2,
                          "There is no folder \"\"."},
        FolderFailureCase{"FolderAndChooser",
                          [](const TemporaryFolder& f) { return QStringList{FolderArgument(f), "--choose-folder"}; }, 2,
                          "Name a FOLDER or --choose-folder, not both."}),
    [](const testing::TestParamInfo<FolderFailureCase>& info) { return info.param.name; });

} // namespace
