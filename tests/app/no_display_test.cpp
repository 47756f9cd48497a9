// The window modes started where no window can open: one line on standard error says why, and
// the program ends with 1 instead of letting Qt abort it. Nothing is written into the folder.
#include "tabloom_process.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The whole expected standard error, trailing newline included. The comparison is exact, so any
// other output on standard error fails the test.
const std::string kNoDisplaySet = "tabloom: The window cannot open: there is no display; neither DISPLAY (X11) nor "
                                  "WAYLAND_DISPLAY (Wayland) is set. (tabloom --view --no-browser and --export-page "
                                  "need no display.)\n";
// No X server answers on this display number.
const std::string kDisplayNotReached = "tabloom: The window cannot open: the X11 display \":987\" cannot be reached. "
                                       "(tabloom --view --no-browser and --export-page need no display.)\n";

// One way of starting a window mode with no usable display, with the one line it must print.
struct NoDisplayCase
{
    const char* name;
    // A function because the FOLDER case needs the path of the temporary folder created inside the
    // test.
    std::function<QStringList(const TemporaryFolder&)> arguments;
    // Environment assignments in NAME=value form for the child. The cases with an empty list
    // expect neither DISPLAY nor WAYLAND_DISPLAY to be seen.
    QStringList settings;
    std::string standardError;
};

void PrintTo(const NoDisplayCase& noDisplayCase, std::ostream* out)
{
    *out << noDisplayCase.name;
}

class NoDisplayTest : public testing::TestWithParam<NoDisplayCase>
{
};

TEST_P(NoDisplayTest, SaysWhyInOneLineAndEndsWithOne)
{
    const NoDisplayCase& c = GetParam();
    TemporaryFolder folder;

    // The temporary folder is both the working folder and, in FolderNothingSet, the named FOLDER,
    // so one emptiness check covers both.
    Tabloom tabloom(c.arguments(folder), folder.Path(), c.settings);
    EXPECT_EQ(tabloom.ExitCode(), 1);
    EXPECT_EQ(tabloom.StandardError().toStdString(), c.standardError);
    EXPECT_EQ(tabloom.StandardOutput(), "");
    // Proves the early end happens before anything is written, whichever of the start forms was
    // used.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the program wrote a file";
}

// Shared by the cases that start with no arguments at all.
const auto kNoArguments = [](const TemporaryFolder&) { return QStringList {}; };

// Asking for X11 with QT_QPA_PLATFORM=xcb does not change the message. Only a DISPLAY that is set
// but unreachable gives the second text, which names that display.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplayTest,
    testing::Values(NoDisplayCase {"NoArgumentsNothingSet", kNoArguments, {}, kNoDisplaySet},
                    NoDisplayCase {"FolderNothingSet", [](const TemporaryFolder& f) { return QStringList {FolderArgument(f)}; }, {},
                                   kNoDisplaySet},
                    NoDisplayCase {"ChooseFolderNothingSet", [](const TemporaryFolder&) { return QStringList {"--choose-folder"}; },
                                   {}, kNoDisplaySet},
                    NoDisplayCase {"X11AskedForNothingSet", kNoArguments, {"QT_QPA_PLATFORM=xcb"}, kNoDisplaySet},
                    NoDisplayCase {"DisplayWithoutServer", kNoArguments, {"DISPLAY=:987"}, kDisplayNotReached},
                    NoDisplayCase {"X11AskedForDisplayWithoutServer", kNoArguments, {"DISPLAY=:987", "QT_QPA_PLATFORM=xcb"},
                                   kDisplayNotReached}),
    [](const testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

} // namespace
