/*
 * Drives in-place cell editing on the record list of the record dialog. Each test runs a record
 * session with four category names and two added records, kFish then kPie. Double-click, F2, Tab,
 * Backtab, Return, Escape and the undo and redo keys then act on the list. The fixture copies the
 * dialog's state into shown just before the session ends, unless the window has already closed.
 * Helpers find the open line editor through the application's focus widget and wait for it to
 * close, because Return commits only after the editor has gone.
 */
#include "entry/record_dialog.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"
#include "toolkit/report_list_view.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The editor open on a cell of the record list, if any.
QLineEdit* CellEditor(QWidget* window)
{
    // The focus widget counts only when it is a QLineEdit inside the list's viewport. A focused
    // data field or any other widget yields null.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor && user::List(window, IDC_RECORD_LIST)->viewport()->isAncestorOf(editor) ? editor : nullptr;
}

void DoubleClickCell(QWidget* window, int row, int position)
{
    ReportListView* list = user::List(window, IDC_RECORD_LIST);
    // The click lands at the centre of the cell's visual rectangle, so it hits the cell at that
    // row and column position.
    const QPoint centre = list->visualRect(list->model()->index(row, position)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Types over the editor's text, which it opens with selected.
void TypeInEditor(QWidget* window, const QString& text)
{
    QLineEdit* editor = CellEditor(window);
    // An ASSERT in a void helper returns only from this helper. The failure is recorded, but the
    // caller's steps go on.
    ASSERT_NE(editor, nullptr) << "no editor is open";
    // Ctrl+A selects the whole text, so the typed text replaces the cell's old text.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
}

// Enter commits a moment later, once the editor has closed.
void WaitForEditorToClose(QWidget* window)
{
    // qWaitFor keeps processing events until the editor is gone or its default timeout of five
    // seconds ends.
    EXPECT_TRUE(QTest::qWaitFor([window] { return CellEditor(window) == nullptr; }));
}

// The two records every session adds, in this order. Tests address them by row (0 for kFish, 1 for
// kPie) and column.
const Row kFish = {"Fish and chipz", "Dock Street", "Hull", "01482"};
const Row kPie = {"Pie", "Market Square", "Leeds", "0113"};

class CellEditTest : public testing::Test
{
protected:
    void Run(const std::function<void(QWidget*)>& steps)
    {
        // These are the four category names. AddRecord fills the data fields and adds each record,
        // so the list starts as kFish, kPie.
        RunRecordSession(driver, dialog, {"Dish", "Street", "Town", "Phone"}, [&](QWidget* window) {
            AddRecord(window, kFish);
            AddRecord(window, kPie);
            steps(window);
            // If the steps ended the window there is nothing to read. shown then stays
            // default-constructed, and row checks against it fail.
            if (!window->isVisible())
                return;
            // This is read after every step, so the tests see the state the steps left.
            shown = ReadRecordDialog(window);
        });
    }

    CTabloomDlg dialog;
    ModalDriver driver;
    RecordDialogState shown;
};

TEST_F(CellEditTest, DoubleClickEditsTheCellWhereItStandsAndEnterCommitsOneUndoStep)
{
    QStringList menu;
    Run([&](QWidget* window) {
        // Opens the editor on row 0, column 0, the first cell of kFish.
        DoubleClickCell(window, 0, 0);
        TypeInEditor(window, "Fish and chips");
        user::Press(window, Qt::Key_Return);
        WaitForEditorToClose(window);
        EXPECT_TRUE(window->isVisible()) << "Enter in the editor ended the window";
        // Registered before Shift+F10 opens the context menu. It collects the action texts and
        // closes the menu with Escape.
        driver.OnMenu([&](QWidget* windowMenu) {
            for (const QAction* action : windowMenu->actions())
                menu.append(action->text());
            QTest::keyClick(windowMenu, Qt::Key_Escape);
        });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    });
    // The undo action names the cell edit, so the edit stands as its own undo step.
    EXPECT_TRUE(menu.contains("&Undo Edit")) << menu.join(", ").toStdString();
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0], Row({"Fish and chips", "Dock Street", "Hull", "01482"})) << "the record stays where it was";
    EXPECT_EQ(shown.rows[1], kPie);
}

TEST_F(CellEditTest, UndoPutsTheOldTextBackAndRedoTheNew)
{
    std::vector<Row> afterUndo;
    Run([&](QWidget* window) {
        // Opens the editor on row 1, column 2, the town cell of kPie.
        DoubleClickCell(window, 1, 2);
        TypeInEditor(window, "York");
        user::Press(window, Qt::Key_Return);
        WaitForEditorToClose(window);
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
        // Read between Ctrl+Z and Ctrl+Y, so afterUndo shows the old text and shown shows the
        // redone one.
        afterUndo = ReadRecordDialog(window).rows;
        user::Press(window, Qt::Key_Y, Qt::ControlModifier);
    });
    EXPECT_EQ(afterUndo, std::vector<Row>({kFish, kPie}));
    EXPECT_EQ(shown.rows[1], Row({"Pie", "Market Square", "York", "0113"}));
}

// F2 starts on the first cell of the focused row; Tab commits and moves on along the row, Shift+Tab
// back, each commit a step of its own.
TEST_F(CellEditTest, F2EditsTheFirstCellAndTabMovesAlongTheRow)
{
    std::vector<Row> afterOneUndo;
    Run([&](QWidget* window) {
        // Clicking row 1 makes it the focused row, so F2 opens its first cell.
        user::ClickRow(window, IDC_RECORD_LIST, 1);
        user::Press(window, Qt::Key_F2);
        TypeInEditor(window, "Pies");
        user::Press(window, Qt::Key_Tab);
        TypeInEditor(window, "Briggate");
        // Tab from the second cell commits "Briggate" and moves to the third cell without typing.
        // The two Backtabs below then return to the first cell.
        user::Press(window, Qt::Key_Tab);
        // Shift+Tab arrives as the key Backtab, as keyboards send it.
        user::Press(window, Qt::Key_Backtab, Qt::ShiftModifier);
        user::Press(window, Qt::Key_Backtab, Qt::ShiftModifier);
        TypeInEditor(window, "Pie shop");
        user::Press(window, Qt::Key_Return);
        WaitForEditorToClose(window);
        // One Ctrl+Z takes back only the last commit, "Pie shop". The two Tab commits before it
        // remain, as afterOneUndo shows.
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
        afterOneUndo = ReadRecordDialog(window).rows;
        user::Press(window, Qt::Key_Y, Qt::ControlModifier);
    });
    EXPECT_EQ(afterOneUndo[1], Row({"Pies", "Briggate", "Leeds", "0113"}));
    EXPECT_EQ(shown.rows[1], Row({"Pie shop", "Briggate", "Leeds", "0113"}));
    EXPECT_EQ(shown.rows[0], kFish);
}

// Escape in the editor ends the edit only: the window, with records not published, neither asks
// nor closes.
TEST_F(CellEditTest, EscapeCancelsTheEditAndLeavesTheWindowOpen)
{
    bool visibleAfterEscape = false;
    QStringList questionsAfterEscape;
    Run([&](QWidget* window) {
        DoubleClickCell(window, 0, 1);
        TypeInEditor(window, "Quay");
        user::Press(window, Qt::Key_Escape);
        WaitForEditorToClose(window);
        // A short wait gives any deferred close or question time to appear before the window is
        // checked.
        QTest::qWait(50);
        visibleAfterEscape = window->isVisible();
        // The questions are read inside the session, before it ends, so only what Escape caused is
        // counted.
        questionsAfterEscape = driver.questions();
    });
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_TRUE(questionsAfterEscape.isEmpty()) << questionsAfterEscape.join("\n").toStdString();
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish, kPie}));
}

// Enter in the list with no editor open keeps doing nothing, and opens none.
TEST_F(CellEditTest, EnterInTheListWithoutAnEditorDoesNothing)
{
    // Starts true, so the expectation fails if the steps never run.
    bool editorOpened = true;
    bool visibleAfterEnter = false;
    Run([&](QWidget* window) {
        user::ClickRow(window, IDC_RECORD_LIST, 0);
        // Return with the row merely selected must open no editor and must not end the window.
        user::Press(window, Qt::Key_Return);
        QTest::qWait(50);
        editorOpened = CellEditor(window) != nullptr;
        visibleAfterEnter = window->isVisible();
    });
    EXPECT_FALSE(editorOpened);
    EXPECT_TRUE(visibleAfterEnter);
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish, kPie}));
}

} // namespace
