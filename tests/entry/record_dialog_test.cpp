/*
 * Runs the record-entry dialog under a ModalDriver and checks what it shows, stores and reports. A
 * test registers a callback for each dialog caption and then calls DoModal, which blocks until the
 * program ends. The callbacks act as the user and read the window through ReadRecordDialog and the
 * user helpers. The assertions run once DoModal has returned. Every handler must therefore be
 * registered before DoModal. Each record-entry handler ends with Escape, or a case checks that its
 * steps already ended the window, so that DoModal can return.
 */
#include "entry/record_dialog.h"
#include "toolkit/report_list_view.h"
#include "toolkit/string_resources.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Message texts are compared exactly, so any change in the dialog's wording must be made here too.
const QString kFillInData = "Please fill in the data.";
const QString kTwoCategories = "You need at least two categories.";

// Keeps only the text of each message, in the order the driver recorded them, so cases can compare
// plain strings and ignore icons and buttons. The result is empty when no message was shown.
std::vector<QString> MessageTexts(const ModalDriver& driver)
{
    std::vector<QString> texts;
    for (const ObservedMessage& message : driver.messages())
        texts.push_back(message.text);
    return texts;
}

// How the start-up category dialog is left, and what the record-entry dialog then shows.
struct StartCase
{
    const char* name;
    // Acts on the category dialog at start-up and must leave it, either by going on or by ending
    // it.
    std::function<void(QWidget*)> leaveCategoryDialog;
    std::optional<RecordDialogState> shown; // nothing: the program ends without showing it
    // The texts of every message shown during the whole run, in order.
    std::vector<QString> messages;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const StartCase& startCase, std::ostream* out)
{
    *out << startCase.name;
}

class RecordDialogStartTest : public testing::TestWithParam<StartCase>
{
};

TEST_P(RecordDialogStartTest, ColumnsAndFieldsFollowTheNames)
{
    const StartCase& c = GetParam();
    // A fresh dialog and driver for each case, so no handler or message carries over from another
    // case.
    CTabloomDlg dialog;
    ModalDriver driver;
    // Registered before DoModal, because DoModal blocks until the program ends and the handler has
    // to be in place when the category dialog opens.
    driver.OnDialog("Category name", c.leaveCategoryDialog);
    std::optional<RecordDialogState> seen;
    if (c.shown) {
        // A record-entry handler is registered only for cases that expect the window, and the
        // steps it takes are fixed here.
        driver.OnDialog("Tabloom", [&](QWidget* window) {
            seen = ReadRecordDialog(window);
            // On opening, the focus must already be in the first data field.
            EXPECT_EQ(window->focusWidget(), user::Control(window, IDC_DATA1));
            // Escape ends the record-entry window, which is why a shown case expects IDCANCEL.
            user::Press(window, Qt::Key_Escape);
        });
    }
    const int result = dialog.DoModal();
    EXPECT_EQ(MessageTexts(driver), c.messages);
    if (!c.shown) {
        // A category dialog that is left without going on still ends DoModal with IDOK.
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(driver.shownCaptions().contains("Tabloom")) << "the record-entry dialog was shown";
        return;
    }
    EXPECT_EQ(result, IDCANCEL);
    // ASSERT rather than EXPECT, because `seen` is dereferenced below.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->columnShown, c.shown->columnShown);
    EXPECT_EQ(seen->headings, c.shown->headings);
    EXPECT_EQ(seen->categoryFields, c.shown->categoryFields);
    // A new session starts with an empty list.
    EXPECT_TRUE(seen->rows.empty());
}

std::function<void(QWidget*)> NamesThenNext(Names names)
{
    // The names are captured by value, because the lambda runs later, inside DoModal.
    return [names](QWidget* w) {
        TypeCategoryNames(w, names);
        user::Click(w, IDC_NEXT);
    };
}

std::function<void(QWidget*)> RefusedNextThenCancel(Names names)
{
    // The names are captured by value, like NamesThenNext's. Next with fewer than two names is
    // refused with kTwoCategories and the dialog stays open, so the Cancel click is what leaves
    // it.
    return [names](QWidget* w) {
        TypeCategoryNames(w, names);
        user::Click(w, IDC_NEXT);
        user::Click(w, IDCANCEL);
    };
}

// Each RecordDialogState is written in member order: columnShown, headings, rows (always empty
// here), categoryFields. FourthWithoutThirdKeepsItsPosition shows that {Name, Street, "", Phone}
// gives columns 1, 2 and 4, with Phone kept fourth rather than moved left. After a refused Next, a
// first name still opens the window with two columns, but a missing first name ends the program.
INSTANTIATE_TEST_SUITE_P(
    StartUp, RecordDialogStartTest,
    testing::Values(
        StartCase{"TwoNames", NamesThenNext({"Name", "Address", "", ""}),
                  RecordDialogState{{true, true, false, false}, {"Name", "Address", "", ""}, {}, {"Name", "Address", "", ""}},
                  {}},
        StartCase{"FourNames", NamesThenNext({"Name", "Street", "Town", "Phone"}),
                  RecordDialogState{{true, true, true, true},
                                    {"Name", "Street", "Town", "Phone"},
                                    {},
                                    {"Name", "Street", "Town", "Phone"}},
                  {}},
        StartCase{"FourthWithoutThirdKeepsItsPosition", NamesThenNext({"Name", "Street", "", "Phone"}),
                  RecordDialogState{{true, true, false, true},
                                    {"Name", "Street", "", "Phone"},
                                    {},
                                    {"Name", "Street", "", "Phone"}},
                  {}},
        StartCase{"RefusedNextWithFirstNameOpensWithEmptySecond", RefusedNextThenCancel({"Name", "", "", ""}),
                  RecordDialogState{{true, true, false, false}, {"Name", "", "", ""}, {}, {"Name", "", "", ""}},
                  {kTwoCategories}},
        StartCase{"RefusedNextWithoutFirstNameEnds", RefusedNextThenCancel({"", "Address", "", ""}), std::nullopt,
                  {kTwoCategories}},
        StartCase{"CancelEnds", [](QWidget* w) { user::Click(w, IDCANCEL); }, std::nullopt, {}},
        StartCase{"EscapeEnds", [](QWidget* w) { user::Press(w, Qt::Key_Escape); }, std::nullopt, {}},
        StartCase{"CloseBoxEnds", [](QWidget* w) { w->close(); }, std::nullopt, {}},
        StartCase{"TitleTabAuthorEnterGoesOn",
                  [](QWidget* w) {
                      // Tab moves the focus on from the first name edit, so "Author" goes into
                      // whichever widget then has the focus.
                      user::Type(w, IDC_NAME1, "Title");
                      user::Press(w, Qt::Key_Tab);
                      QTest::keyClicks(w->focusWidget(), "Author");
                      // Return here works as Next: the case expects the window with Title and
                      // Author.
                      user::Press(w, Qt::Key_Return);
                  },
                  RecordDialogState{{true, true, false, false}, {"Title", "Author", "", ""}, {}, {"Title", "Author", "", ""}},
                  {}}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// A session on a record-entry dialog started with two names: the test's steps, then Escape.
class RecordDialogTest : public testing::Test
{
protected:
    // A step may itself end the window, so Escape is pressed only while it is still visible.
    void Run(const Names& names, std::function<void(QWidget*)> steps)
    {
        StartWithNames(driver, names);
        // `steps` is captured by reference. The handler runs inside DoModal, before Run returns.
        driver.OnDialog("Tabloom", [&](QWidget* window) {
            steps(window);
            if (window->isVisible())
                user::Press(window, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }

    // gtest builds a new fixture for each test, so every test gets its own dialog and driver.
    CTabloomDlg dialog;
    ModalDriver driver;
};

TEST_F(RecordDialogTest, AddAppendsAllFourCellsWhicheverColumnsExist)
{
    RecordDialogState state;
    Run({"Name", "Address", "", ""}, [&](QWidget* w) {
        // Columns 3 and 4 are hidden, yet their typed cells are stored. ReadRecordDialog reads all
        // four stored cells.
        AddRecord(w, {"Ann", "Elm Street", "hidden 3", "hidden 4"});
        AddRecord(w, {"Bob", "", "", ""});
        // The fields keep Bob's texts after the last Add, so a bare Add appends a third row equal
        // to the second.
        user::Click(w, IDC_ADD);
        EXPECT_EQ(user::Text(w, IDC_DATA1), "Bob") << "the fields keep their texts";
        // Row 0, column 1.
        EXPECT_EQ(user::Cell(w, IDC_RECORD_LIST, 0, 1), "Elm Street");
        state = ReadRecordDialog(w);
    });
    const std::vector<Row> expected = {
        {"Ann", "Elm Street", "hidden 3", "hidden 4"}, {"Bob", "", "", ""}, {"Bob", "", "", ""}};
    EXPECT_EQ(state.rows, expected);
    EXPECT_TRUE(driver.messages().empty());
}

TEST_F(RecordDialogTest, AddWithoutFirstFieldAsksForDataAndAddsNothing)
{
    RecordDialogState state;
    Run({"Name", "Address", "", ""}, [&](QWidget* w) {
        // With an empty first field, Add warns and adds nothing, even though the other fields hold
        // text.
        AddRecord(w, {"", "Elm Street", "3", "4"});
        // A single blank counts as data.
        AddRecord(w, {" ", "", "", ""});
        state = ReadRecordDialog(w);
    });
    const std::vector<Row> expected = {{" ", "", "", ""}};
    EXPECT_EQ(state.rows, expected) << "a first field of blanks is not empty";
    // The one warning is compared in full, including its icon and its Ok button, not only its
    // text.
    const std::vector<ObservedMessage> messages = {{kFillInData, "entry_tests", QMessageBox::Warning, QMessageBox::Ok}};
    EXPECT_EQ(driver.messages(), messages);
}

struct DeleteCase
{
    const char* name;
    int rows;
    // The rows that are clicked; the first click is plain and each later one adds to the selection
    // with Ctrl.
    std::vector<int> selected; // clicked in this order, with Ctrl after the first
    // The first cells of the rows that are left.
    std::vector<QString> remaining;
    std::vector<QString> messages;
};

void PrintTo(const DeleteCase& deleteCase, std::ostream* out)
{
    *out << deleteCase.name;
}

class RecordDialogDeleteTest : public RecordDialogTest, public testing::WithParamInterface<DeleteCase>
{
};

TEST_P(RecordDialogDeleteTest, DeletesTheFirstSelectedRowOnly)
{
    const DeleteCase& c = GetParam();
    std::vector<QString> remaining;
    Run({"Name", "Address", "", ""}, [&](QWidget* w) {
        // Rows are named "row 0", "row 1" and so on, so the remaining rows can be told apart by
        // their first cell.
        for (int row = 0; row < c.rows; ++row)
            AddRecord(w, {QString("row %1").arg(row), "", "", ""});
        for (std::size_t click = 0; click < c.selected.size(); ++click)
            user::ClickRow(w, IDC_RECORD_LIST, c.selected[click], click == 0 ? Qt::NoModifier : Qt::ControlModifier);
        user::Click(w, IDC_DELETE);
        // Only each row's first cell is collected, because that alone identifies it.
        for (const Row& row : ReadRecordDialog(w).rows)
            remaining.push_back(row[0]);
    });
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(MessageTexts(driver), c.messages);
}

// With rows 1 and 2 selected, only row 1 goes, leaving rows 0, 2 and 3. Clicking 3 and then 1
// removes row 1 as well, so the lowest selected index is deleted, not the first one clicked. An
// empty list warns, but a list with nothing selected stays silent.
INSTANTIATE_TEST_SUITE_P(
    Delete, RecordDialogDeleteTest,
    testing::Values(DeleteCase{"EmptyListAsksForData", 0, {}, {}, {kFillInData}},
                    DeleteCase{"NothingSelectedDoesNothing", 2, {}, {"row 0", "row 1"}, {}},
                    DeleteCase{"OneSelected", 3, {1}, {"row 0", "row 2"}, {}},
                    DeleteCase{"TwoSelectedOnlyTheFirstGoes", 4, {1, 2}, {"row 0", "row 2", "row 3"}, {}},
                    DeleteCase{"LowerRowSelectedSecond", 4, {3, 1}, {"row 0", "row 2", "row 3"}, {}}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST_F(RecordDialogTest, ClearAllEmptiesTheListAndKeepsColumnsAndFields)
{
    RecordDialogState before;
    RecordDialogState after;
    Run({"Name", "Address", "Town", ""}, [&](QWidget* w) {
        // Clear All on an empty list shows no message, which the empty message list checks at the
        // end.
        user::Click(w, IDC_CLEAR_ALL);
        AddRecord(w, {"a", "b", "c", "d"});
        AddRecord(w, {"e", "f", "g", "h"});
        before = ReadRecordDialog(w);
        // The second Clear All has two rows to remove.
        user::Click(w, IDC_CLEAR_ALL);
        after = ReadRecordDialog(w);
    });
    EXPECT_EQ(before.rows.size(), 2u);
    EXPECT_TRUE(after.rows.empty());
    EXPECT_EQ(after.headings, before.headings);
    EXPECT_EQ(after.columnShown, before.columnShown);
    EXPECT_EQ(after.categoryFields, before.categoryFields);
    EXPECT_TRUE(driver.messages().empty());
}

TEST_F(RecordDialogTest, DisplayFieldsTakeNoTyping)
{
    RecordDialogState state;
    Run({"Name", "Address", "", ""}, [&](QWidget* w) {
        // The clipboard holds text, so Ctrl+V would have something to paste if a display field
        // took it.
        QGuiApplication::clipboard()->setText("pasted");
        // Each field gets typing, Backspace, Delete, paste, cut and undo, and none of them may
        // change its text.
        for (const int id : {IDC_CATEGORY1, IDC_CATEGORY2, IDC_CATEGORY3}) {
            user::Click(w, id);
            QTest::keyClicks(w->focusWidget(), "typed");
            for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete})
                user::Press(w, key);
            for (const Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_Z})
                user::Press(w, key, Qt::ControlModifier);
        }
        state = ReadRecordDialog(w);
    });
    EXPECT_EQ(state.categoryFields, Names({"Name", "Address", "", ""}));
}

TEST_F(RecordDialogTest, WindowShowsTheApplicationIcon)
{
    QImage shown;
    // The icon is compared as a 32x32 image rendered from it.
    Run({"Name", "Address", "", ""}, [&](QWidget* w) { shown = w->windowIcon().pixmap(32, 32).toImage(); });
    // A null image would mean no icon was set. Checking this first keeps the comparison from
    // passing on two null images.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, LoadIcon(IDR_MAINFRAME).pixmap(32, 32).toImage());
}

int ColourDistance(const QColor& one, const QColor& other)
{
    // The sum of the absolute channel differences, ignoring alpha, in the range 0 to 765. For
    // example, (200,200,200) against (190,205,200) gives 10 + 5 + 0 = 15.
    return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) +
           std::abs(one.blue() - other.blue());
}

// Two equal rows, the first selected: its background keeps the colour it has while the list has
// the focus once the focus has gone to a field, and so still stands out from the other row.
TEST_F(RecordDialogTest, SelectionStaysVisibleWithoutFocus)
{
    // A desktop theme that greys a selection without focus, as many do.
    const QPalette original = QApplication::palette();
    QPalette greying = original;
    greying.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
    // The greying palette is set before Run and put back after it.
    QApplication::setPalette(greying);
    QColor selectedWithFocus;
    QColor selectedWithoutFocus;
    QColor unselected;
    Run({"Name", "Address", "", ""}, [&](QWidget* w) {
        // Add followed by a bare Add leaves two equal rows, so only the selection can make their
        // backgrounds differ.
        AddRecord(w, {"Ann", "Elm", "", ""});
        user::Click(w, IDC_ADD);
        ReportListView* list = user::List(w, IDC_RECORD_LIST);
        // A point of the row's background, right of its text and inside the focus frame.
        auto background = [list](int row) {
            // The rectangle of column 0 of the row, in viewport coordinates.
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            const QImage image = list->viewport()->grab(cell).toImage();
            // Four pixels in from the right edge, at half the height.
            return image.pixelColor(image.width() - 4, image.height() / 2);
        };
        // Clicking the row selects it and gives the list the focus.
        user::ClickRow(w, IDC_RECORD_LIST, 0);
        selectedWithFocus = background(0);
        // Clicking a data field takes the focus away from the list.
        user::Click(w, IDC_DATA1);
        EXPECT_FALSE(list->hasFocus());
        selectedWithoutFocus = background(0);
        unselected = background(1);
    });
    // Restored so that later tests draw with the application's own palette.
    QApplication::setPalette(original);
    // The style shades a focused selection a little; a lost one would take another colour.
    EXPECT_LE(ColourDistance(selectedWithoutFocus, selectedWithFocus), 6);
    EXPECT_GT(ColourDistance(selectedWithoutFocus, unselected), 60);
}

// One record typed, then Change Category run once or more: each run's steps in the category
// dialog, what its edits offered when it opened, and how the list's columns and the display fields
// stand at the end. The record stays as it was, and every column shows its cell of it, also one
// added after the record.
struct ChangeCase
{
    const char* name;
    // The names typed at start-up.
    Names start;
    // The steps for each Change Category click, in order.
    std::vector<std::function<void(QWidget*)>> runs;
    // The texts the name edits held as each run's dialog opened.
    std::vector<Names> offered;
    std::array<bool, 4> columnShown;
    Names headings;
    Names categoryFields;
    std::vector<QString> messages;
};

void PrintTo(const ChangeCase& changeCase, std::ostream* out)
{
    *out << changeCase.name;
}

class ChangeCategoryTest : public RecordDialogTest, public testing::WithParamInterface<ChangeCase>
{
};

// Four distinct cells, so every shown column has a value of its own to check.
const Row kRecord = {"Ann", "Elm", "Leeds", "0113"};

TEST_P(ChangeCategoryTest, HeadingsAndDisplayFieldsFollowTheTakenNamesAndTheRecordStays)
{
    const ChangeCase& c = GetParam();
    RecordDialogState state;
    Row shownCells;
    bool stillOpen = false;
    std::vector<Names> offered;
    StartWithNames(driver, c.start);
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        AddRecord(w, kRecord);
        // Each click opens the category dialog, which the handlers registered below answer.
        for (std::size_t run = 0; run < c.runs.size(); ++run)
            user::Click(w, IDC_CHANGE_CATEGORY);
        state = ReadRecordDialog(w);
        // Cells are read only for shown columns. The others stay empty, like expectedCells below.
        for (int position = 0; position < 4; ++position) {
            if (state.columnShown[position])
                shownCells[position] = user::Cell(w, IDC_RECORD_LIST, 0, position);
        }
        // No run may end the record-entry window.
        stillOpen = w->isVisible();
        user::Press(w, Qt::Key_Escape);
    });
    // One handler is registered per run, in the order of c.runs, before DoModal starts.
    for (const std::function<void(QWidget*)>& run : c.runs) {
        // `run` is captured by value, and `offered` by reference so the test body can read what
        // the handlers appended.
        driver.OnDialog("Category name", [&offered, run](QWidget* w) {
            offered.push_back(CategoryEditTexts(w));
            run(w);
        });
    }
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(state.columnShown, c.columnShown);
    EXPECT_EQ(state.headings, c.headings);
    EXPECT_EQ(state.categoryFields, c.categoryFields);
    // Whatever the runs changed, the one stored record keeps all four cells.
    EXPECT_EQ(state.rows, std::vector<Row>({kRecord}));
    Row expectedCells;
    // The expected cells follow the expected columns: a record cell where a column is shown and an
    // empty string where it is not.
    for (int position = 0; position < 4; ++position) {
        if (c.columnShown[position])
            expectedCells[position] = kRecord[position];
    }
    EXPECT_EQ(shownCells, expectedCells);
    EXPECT_EQ(MessageTexts(driver), c.messages);
}

std::function<void(QWidget*)> RetypeThenPress(int nameId, QString name, int buttonId)
{
    // Captured by value, because the returned function runs later, inside a dialog handler.
    return [=](QWidget* w) {
        user::Type(w, nameId, name);
        user::Click(w, buttonId);
    };
}

// When Town is cleared, column 3 stays shown with an empty heading, and the second run is offered
// "Town" again, so the edits are filled from the display fields. A fourth name shows column 4
// while column 3 stays hidden, and a later third name shows all four. Cancel keeps everything, and
// a refused empty first name still leaves an empty first heading and field.
INSTANTIATE_TEST_SUITE_P(
    ChangeCategory, ChangeCategoryTest,
    testing::Values(
        // The column keeps its cells under an empty heading; the display field, and so the next
        // run, keeps the old name.
        ChangeCase{"ClearingNameThreeKeepsItsColumnAndDisplayText",
                   {"Name", "Street", "Town", ""},
                   {RetypeThenPress(IDC_NAME3, "", IDC_NEXT), [](QWidget* w) { user::Click(w, IDCANCEL); }},
                   {{"Name", "Street", "Town", ""}, {"Name", "Street", "Town", ""}},
                   {true, true, true, false},
                   {"Name", "Street", "", ""},
                   {"Name", "Street", "Town", ""},
                   {}},
        ChangeCase{"NewFourthNameAddsItsColumnBesideTheGap",
                   {"Name", "Street", "", ""},
                   {RetypeThenPress(IDC_NAME4, "Phone", IDC_NEXT)},
                   {{"Name", "Street", "", ""}},
                   {true, true, false, true},
                   {"Name", "Street", "", "Phone"},
                   {"Name", "Street", "", "Phone"},
                   {}},
        ChangeCase{"NewThirdNameFillsTheGap",
                   {"Name", "Street", "", ""},
                   {RetypeThenPress(IDC_NAME4, "Phone", IDC_NEXT), RetypeThenPress(IDC_NAME3, "Town", IDC_NEXT)},
                   {{"Name", "Street", "", ""}, {"Name", "Street", "", "Phone"}},
                   {true, true, true, true},
                   {"Name", "Street", "Town", "Phone"},
                   {"Name", "Street", "Town", "Phone"},
                   {}},
        ChangeCase{"LeftByCancelChangesNothing",
                   {"Name", "Street", "Town", ""},
                   {RetypeThenPress(IDC_NAME1, "typed but never taken", IDCANCEL)},
                   {{"Name", "Street", "Town", ""}},
                   {true, true, true, false},
                   {"Name", "Street", "Town", ""},
                   {"Name", "Street", "Town", ""},
                   {}},
        ChangeCase{"RefusedEmptyFirstNameThenEscapeStaysOpen",
                   {"Name", "Street", "", ""},
                   {[](QWidget* w) {
                       // Next is refused here with kTwoCategories, and Escape then leaves the
                       // category dialog while the record window stays open.
                       RetypeThenPress(IDC_NAME1, "", IDC_NEXT)(w);
                       user::Press(w, Qt::Key_Escape);
                   }},
                   {{"Name", "Street", "", ""}},
                   {true, true, false, false},
                   {"", "Street", "", ""},
                   {"", "Street", "", ""},
                   {kTwoCategories}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// Keys on the record-entry dialog: whether it ends, and the rows it holds before it does.
struct KeyCase
{
    const char* name;
    // Acts on the record-entry window, which already holds one row.
    std::function<void(QWidget*)> act;
    // Whether the action itself ended the window.
    bool ends;
    int result;
    // The row count after the action, checked only when the window stays open.
    int rows;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

class RecordDialogKeysTest : public RecordDialogTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(RecordDialogKeysTest, OnlyEscapeAndTheCloseBoxEndTheProgram)
{
    const KeyCase& c = GetParam();
    bool ended = false;
    // -1 stays when the window ended, because no count is read then.
    int rows = -1;
    StartWithNames(driver, {"Name", "Address", "", ""});
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        // Starting from one row, 2 means Add was pressed and 0 means Clear All was pressed.
        AddRecord(w, {"Ann", "Elm", "", ""});
        c.act(w);
        ended = !w->isVisible();
        if (!ended) {
            rows = user::RowCount(w, IDC_RECORD_LIST);
            user::Press(w, Qt::Key_Escape);
        }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(result, c.result);
    if (!c.ends) {
        EXPECT_EQ(rows, c.rows);
    }
}

// Return or keypad Enter in a data field, a display field or the list presses no button. Return or
// Space press a focused button. Alt+A reaches Add. Only Escape and the close box end the window,
// and both return IDCANCEL.
INSTANTIATE_TEST_SUITE_P(
    Keys, RecordDialogKeysTest,
    testing::Values(
        KeyCase{"EnterInADataFieldDoesNothing",
                [](QWidget* w) {
                    user::Type(w, IDC_DATA2, "more");
                    user::Press(w, Qt::Key_Return);
                },
                false, IDCANCEL, 1},
        KeyCase{"EnterInADisplayFieldDoesNothing",
                [](QWidget* w) {
                    user::Click(w, IDC_CATEGORY1);
                    // Keypad Enter is sent with KeypadModifier, as a real keypad key arrives.
                    user::Press(w, Qt::Key_Enter, Qt::KeypadModifier);
                },
                false, IDCANCEL, 1},
        KeyCase{"EnterInTheListDoesNothing",
                [](QWidget* w) {
                    user::ClickRow(w, IDC_RECORD_LIST, 0);
                    user::Press(w, Qt::Key_Return);
                },
                false, IDCANCEL, 1},
        KeyCase{"EnterOnFocusedAddPressesIt",
                [](QWidget* w) {
                    // The focus is set as if Tab had reached the button.
                    user::Control(w, IDC_ADD)->setFocus(Qt::TabFocusReason);
                    user::Press(w, Qt::Key_Return);
                },
                false, IDCANCEL, 2},
        KeyCase{"SpaceOnFocusedClearAllPressesIt",
                [](QWidget* w) {
                    user::Control(w, IDC_CLEAR_ALL)->setFocus(Qt::TabFocusReason);
                    user::Press(w, Qt::Key_Space);
                },
                false, IDCANCEL, 0},
        KeyCase{"AltAAdds",
                [](QWidget* w) {
                    user::PressAccessKey(w, Qt::Key_A, IDC_ADD);
                },
                false, IDCANCEL, 2},
        KeyCase{"EscapeEnds", [](QWidget* w) { user::Press(w, Qt::Key_Escape); }, true, IDCANCEL, 0},
        KeyCase{"CloseBoxEnds", [](QWidget* w) { w->close(); }, true, IDCANCEL, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

} // namespace
