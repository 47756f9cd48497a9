/*
 * Drives the record window through ModalDriver and checks what reaches the folder and the driver:
 * when closing asks and what each answer does, undo and redo of list and name changes, Finish over
 * a table changed elsewhere, Finish in another folder, and how the list shows new rows and grows.
 * The parameterised cases (CloseCase, UndoCase, OwnerCase) supply the steps and the expected
 * outcome to the TEST_P bodies. Each test queues answers and dialog handlers on the driver before
 * DoModal or RunRecordSession, because the driver answers as windows appear. The handlers fill
 * locals, which are checked once the modal loop has returned.
 */
#include "entry/record_dialog.h"
#include "publish/publish.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"
#include "toolkit/report_list_view.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Button texts of the questions, with their access-key ampersands; the driver takes them as the
// answer to give.
constexpr char kPublishAndClose[] = "&Publish and Close";
constexpr char kCloseWithoutPublishing[] = "Close &Without Publishing";
constexpr char kCancel[] = "Cancel";

// Builds the expected close question, e.g. "1 new or changed record" gives "Not published yet:\n•
// 1 new or changed record\n\nPublish before closing?"; callers join several items with "\n• "
// themselves.
QString CloseQuestion(const QString& changes)
{
    return "Not published yet:\n\u2022 " + changes + "\n\nPublish before closing?";
}

// The list takes the focus because Ctrl+Z in a field undoes only the field's text, so undo and
// redo of list changes need the list focused.
void FocusList(QWidget* window)
{
    user::List(window, IDC_RECORD_LIST)->setFocus(Qt::TabFocusReason);
}

void PressInList(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    FocusList(window);
    user::Press(window, key, modifiers);
}

// The entries of the window menu, opened with Shift+F10 and left with Escape.
QStringList WindowMenuEntries(ModalDriver& driver, QWidget* window)
{
    // Filled by the menu handler while Shift+F10 runs, so it is complete when the press returns.
    QStringList entries;
    driver.OnMenu([&](QWidget* menu) {
        for (const QAction* action : qobject_cast<QMenu*>(menu)->actions()) {
            if (!action->isSeparator())
                entries.append(action->text() + (action->isEnabled() ? "" : " (greyed)"));
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    // Shift+F10 goes to the active window, so the window must have the keyboard before the press.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    // The window system hands the keyboard back in its own time, before the next key.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return entries;
}

// How the window is closed, and what the person answers when it asks.
struct CloseCase
{
    // Used by PrintTo and as the generated test name, so it must be a valid gtest name.
    const char* name;
    // Steps taken before the first close.
    std::function<void(QWidget*)> changes;
    // How the window is closed; called a second time when the first close leaves the window open.
    std::function<void(ModalDriver&, QWidget*)> close;
    // Button texts, one for each expected question, in the order the questions come.
    std::vector<const char*> answers;
    // Expected question texts, compared as a whole list, so no question at all means an empty
    // list.
    QStringList questions;
    // What db.xml holds afterwards, or nothing when no file may be written.
    std::optional<std::string> records;
    // Only true when an answer such as Cancel keeps the window after the first close.
    bool windowStaysAfterFirstClose = false;
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const CloseCase& closeCase, std::ostream* out)
{
    *out << closeCase.name;
}

void PressEscape(ModalDriver&, QWidget* window)
{
    user::Press(window, Qt::Key_Escape);
}

void ClickCloseBox(ModalDriver&, QWidget* window)
{
    // close() sends the same close event as the title bar's close box.
    window->close();
}

void ChooseCloseInWindowMenu(ModalDriver& driver, QWidget* window)
{
    // The handler must be set before Shift+F10, because the menu opens during that press; C picks
    // the &Close entry.
    driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_C); });
    user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
}

void AddAnn(QWidget* window)
{
    // One new record, which is exactly the change kOneNewRecord describes.
    AddRecord(window, {"Ann", "Elm", "", ""});
}

const QString kOneNewRecord = CloseQuestion("1 new or changed record");

// A fresh dialog, driver and current folder for each case, so files written by one case never
// reach another.
class CloseTest : public testing::TestWithParam<CloseCase>
{
protected:
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
};

TEST_P(CloseTest, AsksOnlyWhenSomethingIsNotPublished)
{
    const CloseCase& c = GetParam();
    // Queued up front; each close question takes the next answer.
    for (const char* answer : c.answers)
        driver.OnQuestion(answer);
    bool stayed = false;
    StartWithNames(driver, {"Name", "Address", "", ""});
    driver.SetStandingAnswer({});
    // Runs once the record window shows, after StartWithNames has dealt with the category dialog.
    driver.OnDialog("Tabloom", [&](QWidget* window) {
        c.changes(window);
        c.close(driver, window);
        // Still visible after the first close only when the answer kept the window.
        stayed = window->isVisible();
        if (stayed) {
            // The question box had the keyboard; the second close is a key press and needs the
            // window active again.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            c.close(driver, window);
        }
    });
    // IDCANCEL whichever way the window ends, even after Publish and Close.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.questions(), c.questions);
    EXPECT_EQ(stayed, c.windowStaysAfterFirstClose);
    // With no expected records the folder must stay empty, which also proves no partial file was
    // written.
    if (c.records)
        EXPECT_NE(ReadFile(folder.Path() / "db.xml").find(*c.records), std::string::npos);
    else
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "nothing is written";
}

// In the last case an empty answer is expected to act like Cancel: the window stays and a second
// identical question follows.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    testing::Values(
        CloseCase{"NothingTypedEscapeEndsAtOnce", [](QWidget*) {}, PressEscape, {}, {}, std::nullopt},
        CloseCase{"AddThenUndoEndsAtOnce",
                  [](QWidget* w) {
                      AddAnn(w);
                      // Undo takes the add back, so nothing is unpublished and Escape closes
                      // without a question.
                      PressInList(w, Qt::Key_Z, Qt::ControlModifier);
                  },
                  PressEscape, {}, {}, std::nullopt},
        CloseCase{"FinishedEndsAtOnce",
                  [](QWidget* w) {
                      AddAnn(w);
                      // Finish publishes Ann, so the later Escape has nothing to ask about.
                      user::Click(w, IDC_FINISH);
                  },
                  PressEscape, {}, {}, "<fld1>Ann</fld1>"},
        CloseCase{"EscapeThenCloseWithoutPublishing", AddAnn, PressEscape, {kCloseWithoutPublishing}, {kOneNewRecord}, std::nullopt},
        CloseCase{"CloseBoxThenPublishAndClose", AddAnn, ClickCloseBox, {kPublishAndClose}, {kOneNewRecord}, "<fld1>Ann</fld1>"},
        CloseCase{"WindowMenuCloseThenPublishAndClose", AddAnn, ChooseCloseInWindowMenu, {kPublishAndClose}, {kOneNewRecord},
                  "<fld1>Ann</fld1>"},
        CloseCase{"CancelKeepsTheWindow", AddAnn, PressEscape, {kCancel, kCloseWithoutPublishing},
                  {kOneNewRecord, kOneNewRecord}, std::nullopt, true},
        CloseCase{"EscapeInTheQuestionCancels", AddAnn, PressEscape, {"", kCloseWithoutPublishing},
                  {kOneNewRecord, kOneNewRecord}, std::nullopt, true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Publish and Close that cannot write a file shows why and keeps the window and its records.
TEST(CloseFailureTest, PublishAndCloseThatFailsKeepsTheWindow)
{
    TemporaryCurrentFolder folder;
    // A directory named db.xml makes writing that file fail.
    fs::create_directory(folder.Path() / "db.xml");
    CTabloomDlg dialog;
    ModalDriver driver;
    bool stayed = false;
    int rows = 0;
    // The failing Publish and Close takes the first answer; the second is queued for a later close
    // question, so the session can still end.
    driver.OnQuestion(kPublishAndClose);
    driver.OnQuestion(kCloseWithoutPublishing);
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        AddAnn(window);
        user::Press(window, Qt::Key_Escape);
        // The failure message shows after the close attempt, so the code waits for it; true only
        // if the message came and the window is still visible.
        stayed = QTest::qWaitFor([&] { return !driver.messages().empty(); }) && window->isVisible();
        rows = user::RowCount(window, IDC_RECORD_LIST);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(driver.messages().size(), 1u);
    // Only the prefix is checked, since the error text after "db.xml: " comes from the file
    // system.
    EXPECT_TRUE(driver.messages()[0].text.startsWith("These files were not written:\ndb.xml: ")) << driver.messages()[0].text.toStdString();
}

// The question names what would be lost: records deleted from a published table, new ones, and
// changed category names.
TEST(CloseQuestionTest, NamesDeletedAndNewRecordsAndChangedNames)
{
    TemporaryCurrentFolder current;
    TemporaryFolder published;
    ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}, {"Bob", "Oak", "", ""}, {"Cy", "Ash", "", ""}}, {"Name", "Street", "", ""},
                        published.Path())
                    .notWritten.empty());
    // The dialog starts as if it had already read this folder, so its three records count as
    // published and deleting them counts as a loss.
    CTabloomDlg dialog(published.Path(), AlreadyRead({{{"Ann", "Elm", "", ""}, {"Bob", "Oak", "", ""}, {"Cy", "Ash", "", ""}}, {"Name", "Street", "", ""}}));
    ModalDriver driver;
    driver.OnQuestion(kCloseWithoutPublishing);
    StartWithNames(driver, {"Name", "Street", "", ""});
    driver.OnDialog(TitleOnFolder(published.Path()), [&](QWidget* window) {
        for (int deleted = 0; deleted < 2; ++deleted) {
            // Row 0 is clicked both times: after Ann goes, Bob moves up to row 0, so Ann and Bob
            // are deleted and Cy stays.
            user::ClickRow(window, IDC_RECORD_LIST, 0);
            user::Click(window, IDC_DELETE);
        }
        AddRecord(window, {"Dee", "Fir", "", ""});
        // Opens the category dialog handled below, where Street becomes Town.
        user::Click(window, IDC_CHANGE_CATEGORY);
        user::Press(window, Qt::Key_Escape);
    });
    driver.OnDialog("Category name", [](QWidget* w) {
        user::Type(w, IDC_NAME2, "Town");
        user::Click(w, IDC_NEXT);
    });
    dialog.DoModal();
    // One question lists every kind of loss, new records first, then deletions, then names.
    EXPECT_EQ(driver.questions(), QStringList{CloseQuestion(
                                      "1 new or changed record\n\u2022 2 records deleted from the list\n\u2022 the changed category names")});
}

// Every change to the list and the names is one step that Ctrl+Z in the list takes back and
// Ctrl+Y or Ctrl+Shift+Z does again; the window menu names the step.
struct UndoCase
{
    const char* name;
    // Must change at least one of rows, headings, shown columns or category fields; the test
    // checks this.
    std::function<void(ModalDriver&, QWidget*)> change;
    // The window menu entry expected after the change, e.g. "&Undo Add".
    const char* undoEntry;
    // Redo is pressed with these keys, covering both Ctrl+Y and Ctrl+Shift+Z.
    QKeyCombination redoKeys;
};

void PrintTo(const UndoCase& undoCase, std::ostream* out)
{
    *out << undoCase.name;
}

class UndoTest : public testing::TestWithParam<UndoCase>
{
protected:
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
};

TEST_P(UndoTest, UndoRestoresAndRedoRepeatsTheChange)
{
    const UndoCase& c = GetParam();
    RecordDialogState before;
    RecordDialogState changed;
    RecordDialogState undone;
    RecordDialogState redone;
    QStringList menuAfterChange;
    QStringList menuAfterUndo;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        // Ann fills all four fields, so changes to category names and columns have data in every
        // column to keep or restore.
        AddRecord(window, {"Ann", "Elm", "x", "y"});
        AddRecord(window, {"Bob", "Oak", "", ""});
        before = ReadRecordDialog(window);
        c.change(driver, window);
        changed = ReadRecordDialog(window);
        menuAfterChange = WindowMenuEntries(driver, window);
        // Undo is pressed with the list focused, since in a field it would undo typing instead.
        PressInList(window, Qt::Key_Z, Qt::ControlModifier);
        undone = ReadRecordDialog(window);
        menuAfterUndo = WindowMenuEntries(driver, window);
        PressInList(window, c.redoKeys.key(), c.redoKeys.keyboardModifiers());
        redone = ReadRecordDialog(window);
    });
    // The combined equality is false if any of the four parts differs, so the check fails only
    // when the change changed nothing.
    EXPECT_NE(changed.rows == before.rows && changed.headings == before.headings && changed.columnShown == before.columnShown
                  && changed.categoryFields == before.categoryFields,
              true)
        << "the change changed something";
    EXPECT_EQ(undone.rows, before.rows);
    EXPECT_EQ(undone.headings, before.headings);
    EXPECT_EQ(undone.columnShown, before.columnShown);
    EXPECT_EQ(undone.categoryFields, before.categoryFields);
    EXPECT_EQ(redone.rows, changed.rows);
    EXPECT_EQ(redone.headings, changed.headings);
    EXPECT_EQ(redone.columnShown, changed.columnShown);
    EXPECT_EQ(redone.categoryFields, changed.categoryFields);
    EXPECT_TRUE(menuAfterChange.contains(c.undoEntry)) << menuAfterChange.join(", ").toStdString();
    EXPECT_TRUE(menuAfterChange.contains("&Redo (greyed)")) << menuAfterChange.join(", ").toStdString();
    // After undo the same step is offered as redo, e.g. "&Undo Delete" becomes "&Redo Delete".
    EXPECT_TRUE(menuAfterUndo.contains(QString(c.undoEntry).replace("&Undo", "&Redo"))) << menuAfterUndo.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UndoTest,
    testing::Values(
        UndoCase{"Add", [](ModalDriver&, QWidget* w) { AddRecord(w, {"Cy", "Ash", "", ""}); }, "&Undo Add", Qt::CTRL | Qt::Key_Y},
        UndoCase{"DeleteOfTheFirstRow",
                 [](ModalDriver&, QWidget* w) {
                     // Delete acts on the selected row, so row 0 is selected first.
                     user::ClickRow(w, IDC_RECORD_LIST, 0);
                     user::Click(w, IDC_DELETE);
                 },
                 "&Undo Delete", Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        UndoCase{"ClearAll", [](ModalDriver&, QWidget* w) { user::Click(w, IDC_CLEAR_ALL); }, "&Undo Clear All",
                 Qt::CTRL | Qt::Key_Y},
        UndoCase{"ChangeCategoryAddingAColumn",
                 [](ModalDriver& driver, QWidget* w) {
                     // Set before the click, because Change Category opens the category dialog
                     // inside the click.
                     driver.OnDialog("Category name", [](QWidget* categories) {
                         // Street takes the place of Address and Town adds a third column.
                         user::Type(categories, IDC_NAME2, "Street");
                         user::Type(categories, IDC_NAME3, "Town");
                         user::Click(categories, IDC_NEXT);
                     });
                     user::Click(w, IDC_CHANGE_CATEGORY);
                 },
                 "&Undo Change Category", Qt::CTRL | Qt::Key_Y}),
    [](const testing::TestParamInfo<UndoCase>& info) { return info.param.name; });

// Ctrl+Z in a field takes back the field's own typing, not a change to the list.
TEST(UndoKeysTest, InAFieldUndoTheFieldsTextOnly)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    int rows = 0;
    QString field;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        // QLineEdit::setText clears the field's undo history, so only the typed "x" can be undone.
        user::Edit(window, IDC_DATA1)->setText("Ann");
        user::Edit(window, IDC_DATA1)->setFocus();
        QTest::keyClicks(user::Edit(window, IDC_DATA1), "x");
        // Expected to remove the "x" and leave Ann's added row in place.
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
        rows = user::RowCount(window, IDC_RECORD_LIST);
        field = user::Text(window, IDC_DATA1);
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(field, "Ann");
}

// Clear All by mistake, then Undo from the window menu, then Finish: every record is published.
TEST(UndoKeysTest, UndoInTheWindowMenuAfterClearAllThenFinishPublishesEveryRecord)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        AddRecord(window, {"Bob", "Oak", "", ""});
        // Clear All through its access key, i.e. the mistake.
        user::PressAccessKey(window, Qt::Key_C, IDC_CLEAR_ALL);
        // U picks the Undo entry in the window menu opened by the next press.
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_U); });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
        user::Click(window, IDC_FINISH);
    });
    const std::string records = ReadFile(folder.Path() / "db.xml");
    EXPECT_NE(records.find("<fld1>Ann</fld1>"), std::string::npos);
    EXPECT_NE(records.find("<fld1>Bob</fld1>"), std::string::npos);
}

// Two windows on one folder: a Finish over a table that another window or program has changed
// since this one read it asks first.
struct OwnerCase
{
    const char* name;
    const char* answer;
    // Whether Cy's Finish should have replaced the table written by the other window.
    bool overwritten;
};

void PrintTo(const OwnerCase& ownerCase, std::ostream* out)
{
    *out << ownerCase.name;
}

class OwnerTest : public testing::TestWithParam<OwnerCase>
{
};

TEST_P(OwnerTest, FinishOverATableChangedElsewhereAsks)
{
    TemporaryCurrentFolder current;
    TemporaryFolder shared;
    ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}}, {"Name", "Street", "", ""}, shared.Path()).notWritten.empty());
    // The dialog treats the shared folder as read with Ann only; its table becomes foreign once
    // the other Publish writes Bob.
    CTabloomDlg dialog(shared.Path(), AlreadyRead({{{"Ann", "Elm", "", ""}}, {"Name", "Street", "", ""}}));
    ModalDriver driver;
    driver.OnQuestion(GetParam().answer);
    RunRecordSession(
        driver, dialog, {"Name", "Street", "", ""},
        [&](QWidget* window) {
            // The other window adds Bob and finishes first.
            ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}, {"Bob", "Oak", "", ""}}, {"Name", "Street", "", ""}, shared.Path())
                            .notWritten.empty());
            AddRecord(window, {"Cy", "Ash", "", ""});
            user::Click(window, IDC_FINISH);
        },
        TitleOnFolder(shared.Path()));
    // The question at the end, about closing, is not this test's.
    ASSERT_FALSE(driver.questions().isEmpty());
    // Only the first question is checked; a close question may follow it.
    EXPECT_EQ(driver.questions()[0], "The table in " + QString::fromStdString(shared.Path().string())
                                         + " was changed by another window or program after this window last read or wrote "
                                           "it. Finish would overwrite those changes with the records of this window.");
    const std::string records = ReadFile(shared / "db.xml");
    // Overwrite puts Cy in and drops Bob; Cancel leaves the other window's table with Bob and
    // without Cy.
    EXPECT_EQ(records.find("<fld1>Cy</fld1>") != std::string::npos, GetParam().overwritten);
    EXPECT_EQ(records.find("<fld1>Bob</fld1>") != std::string::npos, !GetParam().overwritten);
}

INSTANTIATE_TEST_SUITE_P(Answers, OwnerTest,
                         testing::Values(OwnerCase{"OverwriteWrites", "&Overwrite", true},
                                         OwnerCase{"CancelKeepsTheOtherTable", kCancel, false}),
                         [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

// A window's own table, written by its last Finish, is overwritten without a question.
TEST(OwnerTest, OwnTableIsOverwrittenWithoutAQuestion)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        AddRecord(window, {"Ann", "Elm", "", ""});
        // The first Finish makes this table the window's own, so the second Finish may replace it
        // silently.
        user::Click(window, IDC_FINISH);
        AddRecord(window, {"Bob", "Oak", "", ""});
        user::Click(window, IDC_FINISH);
    });
    EXPECT_TRUE(driver.questions().isEmpty());
    EXPECT_NE(ReadFile(folder.Path() / "db.xml").find("<fld1>Bob</fld1>"), std::string::npos);
}

// A folder whose db.xml is a folder holds no table to protect: Finish reports it, with no question.
TEST(OwnerTest, NameInTheWayIsReportedWithoutAQuestion)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    // Both names are directories, so there is no table to protect and both writes fail.
    fs::create_directory(folder.Path() / "db.xml");
    fs::create_directory(folder.Path() / "db.htm");
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) { user::Click(window, IDC_FINISH); });
    EXPECT_TRUE(driver.questions().isEmpty());
    ASSERT_EQ(driver.messages().size(), 1u);
    // The report starts with db.xml; lines for other failed files may follow.
    EXPECT_TRUE(driver.messages()[0].text.startsWith("These files were not written:\ndb.xml: "));
}

// Finish in Another Folder: a folder typed that does not exist yet is made, the eight files go
// there, the title names it, and the next Finish writes there too.
TEST(FinishElsewhereTest, MakesTheTypedFolderAndFinishesThereFromThenOn)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder current;
    TemporaryFolder home;
    // Recipes does not exist yet; Finish in Another Folder has to make it.
    const fs::path recipes = home / "Recipes";
    QString title;
    RunRecordSession(driver, dialog, {"Dish", "Time", "", ""}, [&](QWidget* window) {
        AddRecord(window, {"Soup", "20", "", ""});
        // F picks Finish in Another Folder in the window menu.
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_F); });
        driver.OnDialog("Choose the Folder to Finish In", [&](QWidget* chooser) {
            // The chooser's file name field, found by its object name; Return accepts the typed
            // path.
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QString::fromStdString(recipes.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The menu handler and the chooser handler both run inside this press, so the title read
        // next already names Recipes.
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
        title = window->windowTitle();
        AddRecord(window, {"Stew", "90", "", ""});
        user::Click(window, IDC_FINISH);
    });
    EXPECT_TRUE(driver.messages().empty());
    EXPECT_TRUE(driver.questions().isEmpty());
    EXPECT_EQ(title, "Tabloom \u2014 Recipes");
    EXPECT_NE(ReadFile(recipes / "db.xml").find("<fld1>Stew</fld1>"), std::string::npos);
    // Nothing was written in the current folder; both Finishes went to Recipes.
    EXPECT_TRUE(fs::is_empty(current.Path()));
}

// A folder holding other files is taken only when the person says to write beside them.
TEST(FinishElsewhereTest, FolderWithOtherFilesAsksOnce)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder current;
    TemporaryFolder documents;
    // Any other file makes the folder count as holding other files.
    std::ofstream(documents / "letter.txt") << "Dear ...";
    bool chooserStayed = false;
    // The first answer sends the person back to the chooser; the second accepts the same folder.
    driver.OnQuestion("Choose &Another Folder");
    driver.OnQuestion("&Write Here");
    RunRecordSession(driver, dialog, {"Dish", "Time", "", ""}, [&](QWidget* window) {
        AddRecord(window, {"Soup", "20", "", ""});
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_F); });
        driver.OnDialog("Choose the Folder to Finish In", [&](QWidget* chooser) {
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QString::fromStdString(documents.Path().string()));
            QTest::keyClick(name, Qt::Key_Return);
            // After Choose Another Folder the chooser must still be open for a second try.
            chooserStayed = QTest::qWaitFor([&] { return driver.questions().size() == 1; }) && chooser->isVisible();
            name->setText(QString::fromStdString(documents.Path().string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    });
    EXPECT_TRUE(chooserStayed);
    // Both tries ask the same question, once each.
    EXPECT_EQ(driver.questions(), QStringList(2, QString::fromStdString(documents.Path().string())
                                                     + " holds other files. Write the table's eight files beside them?"));
    EXPECT_NE(ReadFile(documents / "db.xml").find("<fld1>Soup</fld1>"), std::string::npos);
}

// After Add the new row is in view, unselected; the window opens at its template's size and can
// be made larger, the list taking the room.
TEST(SeeingTheWorkTest, NewRowsComeIntoViewAndTheListGrowsWithTheWindow)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    bool lastRowInView = false;
    bool anySelected = true;
    QSize opened;
    QSize smallest;
    QSize listBefore;
    QSize listAfter;
    bool maximisable = false;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        ReportListView* list = user::List(window, IDC_RECORD_LIST);
        opened = window->size();
        smallest = window->minimumSize();
        maximisable = window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
        // Thirty rows are more than the list shows at the opening size, so the last row can only
        // be in view if the list scrolled to it.
        for (int row = 0; row < 30; ++row)
            AddRecord(window, {QString::number(row), "x", "", ""});
        // Lets scrolling and layout from the adds happen before rectangles are measured.
        QCoreApplication::processEvents();
        const QRect last = list->visualRect(list->model()->index(29, 0));
        lastRowInView = list->viewport()->rect().contains(last);
        anySelected = list->selectionModel()->hasSelection();
        listBefore = list->size();
        // The window grows by 200 by 150; the list is expected to grow by exactly that, taking all
        // the added room.
        window->resize(opened + QSize(200, 150));
        listAfter = list->size();
    });
    EXPECT_TRUE(lastRowInView);
    EXPECT_FALSE(anySelected);
    // The opening size is also the smallest allowed, so the window can be enlarged but not shrunk.
    EXPECT_EQ(smallest, opened);
    EXPECT_TRUE(maximisable);
    EXPECT_EQ(listAfter, listBefore + QSize(200, 150));
}

} // namespace
