// The window on a folder whose records are still being read: a promise stands in for the worker
// thread, so each test decides when the reading moves on, ends or fails.
#include "entry/record_dialog.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QLabel>
#include <QProgressBar>
#include <QPromise>

#include <gtest/gtest.h>

namespace {

constexpr char kWaitCaption[] = "Opening the Table";

const Names kCaptions {"Club", "Town", "", ""};
const std::vector<ListRow> kRows {{"Ann", "Elm", "", ""}, {"Bob", "Oak", "", ""}};

class RecordsStillReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        reading.start();
        reading.setProgressRange(0, kRecordReadingSteps);
    }

    void Succeed()
    {
        reading.addResult(RecordDataReading {kRows});
        reading.finish();
    }

    void Fail()
    {
        reading.addResult(RecordDataReading {ReadFailure {folder / "db.xml", FilePosition {3, 7}, "cut short"}});
        reading.finish();
    }

    // Runs the window until it ends; the names dialog and the wait are the test's to act on.
    int Run()
    {
        CTabloomDlg dialog(folder.Path(), PublishedTableReading {kCaptions, reading.future()});
        return dialog.DoModal();
    }

    TemporaryFolder folder;
    TemporaryCurrentFolder current;
    QPromise<RecordDataReading> reading;
    ModalDriver driver;
};

TEST_F(RecordsStillReadTest, TheNamesAreAskedWithTheCaptionsBeforeTheRecordsAreRead)
{
    Names shown;
    bool finishedWhenShown = true;
    driver.OnDialog("Category name", [&](QWidget* w) {
        shown = CategoryEditTexts(w);
        finishedWhenShown = reading.future().isFinished();
        Succeed();
        user::Click(w, IDC_NEXT);
    });
    RecordDialogState window;
    driver.OnDialog(TitleOnFolder(folder.Path()), [&](QWidget* w) {
        window = ReadRecordDialog(w);
        user::Press(w, Qt::Key_Escape);
    });
    Run();

    EXPECT_EQ(shown, kCaptions);
    EXPECT_FALSE(finishedWhenShown);
    EXPECT_EQ(window.rows, kRows);
    EXPECT_EQ(driver.shownCaptions(), (QStringList {"Category name", TitleOnFolder(folder.Path())}))
        << "a reading done before Next shows no progress";
    EXPECT_TRUE(driver.messages().empty());
}

TEST_F(RecordsStillReadTest, NextWaitsWithAProgressBarAndTheWindowOpensWithTheRecords)
{
    StartWithNames(driver, kCaptions);
    QString label;
    int shownValue = -1;
    driver.OnDialog(kWaitCaption, [&](QWidget* w) {
        label = w->findChild<QLabel*>()->text();
        // Reading tells the last bytes read before it has made the last records.
        reading.setProgressValue(kRecordReadingSteps);
        // The progress travels through the event loop; the bar shows it when the loop has run.
        QTimer::singleShot(50, w, [&, w] {
            shownValue = w->findChild<QProgressBar*>()->value();
            Succeed();
        });
    });
    RecordDialogState window;
    driver.OnDialog(TitleOnFolder(folder.Path()), [&](QWidget* w) {
        window = ReadRecordDialog(w);
        user::Press(w, Qt::Key_Escape);
    });
    Run();

    EXPECT_EQ(label, "Reading the records of " + QString::fromStdString((folder / "db.xml").string()) + "...");
    EXPECT_EQ(shownValue, kRecordReadingSteps);
    EXPECT_EQ(window.rows, kRows);
    EXPECT_EQ(window.categoryFields, kCaptions);
}

TEST_F(RecordsStillReadTest, CancelWhileWaitingStopsTheReadingAndEndsWithNothingWritten)
{
    StartWithNames(driver, kCaptions);
    driver.OnDialog(kWaitCaption, [](QWidget* w) { user::Press(w, Qt::Key_Escape); });
    Run();

    EXPECT_TRUE(reading.isCanceled()) << "the worker is told to stop";
    EXPECT_FALSE(driver.shownCaptions().contains(TitleOnFolder(folder.Path())));
    EXPECT_TRUE(driver.messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
}

// However far the person got, a reading that fails ends the window before it shows, and the
// failure stays in the reading for the start-up to tell.
struct FailureCase
{
    const char* name;
    // Sets the driver's steps; the reading fails at the step's point.
    std::function<void(ModalDriver& driver, const std::function<void()>& fail)> act;
    QStringList captionsShown;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class FailedReadingTest : public RecordsStillReadTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailedReadingTest, EndsTheWindowBeforeItShowsAndKeepsTheReason)
{
    GetParam().act(driver, [this] { Fail(); });
    Run();

    EXPECT_EQ(driver.shownCaptions(), GetParam().captionsShown);
    const auto failure = ReadingFailure(reading.future());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, "cut short");
    EXPECT_TRUE(driver.messages().empty()) << "the window itself tells nothing";
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FailedReadingTest,
    testing::Values(
        FailureCase {"BeforeTheNamesAreAsked", [](ModalDriver&, const std::function<void()>& fail) { fail(); }, {}},
        FailureCase {"WhileTheNamesAreTyped",
                     [](ModalDriver& driver, const std::function<void()>& fail) {
                         driver.OnDialog("Category name", [fail](QWidget* w) {
                             TypeCategoryNames(w, {"Name", "Town", "", ""});
                             fail();
                         });
                     },
                     {"Category name"}},
        FailureCase {"WhileNextWaits",
                     [](ModalDriver& driver, const std::function<void()>& fail) {
                         StartWithNames(driver, kCaptions);
                         driver.OnDialog(kWaitCaption, [fail](QWidget*) { fail(); });
                     },
                     {"Category name", kWaitCaption}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
