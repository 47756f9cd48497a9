/*
 * Tests moving rows through the clipboard in the record list and in a data field, on the
 * OneRecordSession fixture, whose sessions start with kFish as their only record. Ctrl+V in the
 * list parses tab-separated text, or text/csv where the clipboard offers it, into appended records
 * as one undo step. Rows wider than four columns raise a question that the driver answers. Ctrl+C
 * writes the selected rows as tab-separated text with quoted cells. Pasting several lines into a
 * field asks whether to add them as records or paste them into the field, and adding wide rows
 * asks the column question next.
 */
#include "entry/record_dialog.h"
#include "one_record_session.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"
#include "toolkit/report_list_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void FocusList(QWidget* window)
{
    // Clicking row 0 gives the list the focus, so Ctrl+V and Ctrl+C reach the list instead of a
    // data field.
    user::ClickRow(window, IDC_RECORD_LIST, 0);
}

class ClipboardRowsTest : public OneRecordSession
{
};

// Rows as a spreadsheet copies them: tabs between cells, a row a line, a quoted cell holding a
// line break and a short row.
TEST_F(ClipboardRowsTest, CtrlVInTheListAppendsTheRowsAsOneUndoStep)
{
    std::vector<Row> afterPaste;
    Run([&](QWidget* window) {
        // Three rows. The quoted cell keeps its line break, and the short rows are padded with
        // empty cells to four: "Tart" alone becomes {"Tart", "", "", ""}.
        QGuiApplication::clipboard()->setText("Pie\tMarket\tLeeds\n\"Eel\nand mash\"\tRiver\nTart\n");
        FocusList(window);
        user::Press(window, Qt::Key_V, Qt::ControlModifier);
        afterPaste = ReadRecordDialog(window).rows;
        // The undo runs inside the session, so shown, read at the end, holds the rows after it.
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
    });
    EXPECT_EQ(afterPaste, std::vector<Row>({kFish, {"Pie", "Market", "Leeds", ""}, {"Eel\nand mash", "River", "", ""}, {"Tart", "", "", ""}}));
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish})) << "one Ctrl+Z takes the whole paste back";
}

TEST_F(ClipboardRowsTest, CtrlVTakesCsvWhereTheClipboardOffersIt)
{
    Run([&](QWidget* window) {
        auto* data = new QMimeData;
        // CSV with a comma inside a quoted cell and CRLF line ends. Its two columns are padded to
        // four.
        data->setData("text/csv", "Pie,\"Market, East\"\r\nTart,Hill\r\n");
        // QClipboard takes ownership of the QMimeData, which is why it is allocated with new and
        // never deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        FocusList(window);
        user::Press(window, Qt::Key_V, Qt::ControlModifier);
    });
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish, {"Pie", "Market, East", "", ""}, {"Tart", "Hill", "", ""}}));
}

TEST_F(ClipboardRowsTest, ClipboardTextThatIsNoRowsIsNamedAndAddsNothing)
{
    Run([&](QWidget* window) {
        QGuiApplication::clipboard()->setText("Pie\t\"Market\nLeeds");
        FocusList(window);
        user::Press(window, Qt::Key_V, Qt::ControlModifier);
    });
    ASSERT_EQ(driver.messages().size(), 1u);
    // Only the prefix is compared. The reader's own detail follows the colon.
    EXPECT_TRUE(driver.messages()[0].text.startsWith("Tabloom cannot read the clipboard's text as rows at line 1, column 5: "))
        << driver.messages()[0].text.toStdString();
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish}));
}

// Rows wider than a record: what the person answers to the one question, the rows the list then
// holds, and that one Ctrl+Z after it takes the paste back, or else the Add before it.
struct WideRowsCase
{
    const char* name;
    QString clipboard;
    QString answer; // empty: Escape
    QString question; // empty: no question is asked
    // The rows right after Ctrl+V, read before the undo.
    std::vector<Row> rowsAfterPaste;
    // The rows after one Ctrl+Z. Where the paste added rows this is {kFish}. Where nothing was
    // pasted the Ctrl+Z takes back the Add of kFish, leaving no rows.
    std::vector<Row> rowsAfterUndo;
};

void PrintTo(const WideRowsCase& c, std::ostream* out)
{
    *out << c.name;
}

class WideRowsTest : public ClipboardRowsTest, public testing::WithParamInterface<WideRowsCase>
{
};

TEST_P(WideRowsTest, CtrlVOfRowsWiderThanARecordAsksBeforeLeavingColumnsOut)
{
    const WideRowsCase& c = GetParam();
    // An answer is queued only for cases that expect the question.
    if (!c.question.isEmpty())
        driver.OnQuestion(c.answer);
    std::vector<Row> afterPaste;
    Run([&](QWidget* window) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        FocusList(window);
        user::Press(window, Qt::Key_V, Qt::ControlModifier);
        afterPaste = ReadRecordDialog(window).rows;
        // Once the question box has closed, the window must be active again, or the Ctrl+Z after
        // it would not reach the list.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the keyboard comes back to the window";
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
    });
    // Only questions containing this text are compared, so other questions in the session do not
    // affect the check.
    EXPECT_EQ(driver.questions().filter(QStringLiteral("The rows on the clipboard")),
              c.question.isEmpty() ? QStringList() : QStringList {c.question});
    EXPECT_EQ(afterPaste, c.rowsAfterPaste);
    // The sizes are compared first, for a shorter failure message.
    EXPECT_EQ(shown.rows.size(), c.rowsAfterUndo.size());
    EXPECT_EQ(shown.rows, c.rowsAfterUndo);
}

// The question's wording follows the width: 5 columns gives "column 5", 6 gives "columns 5 and 6",
// and 7 gives "columns 5 to 7". A short row among wide ones is padded, and Escape acts as Cancel.
INSTANTIATE_TEST_SUITE_P(
    List, WideRowsTest,
    testing::Values(
        WideRowsCase {"FirstFourColumnsPastedAsOneStep", "Pie\tMarket\tLeeds\tNorth\t12\t3\nTart\tHill\n", "Paste the &First Four Columns",
                      "The rows on the clipboard have 6 columns, and a record holds four: columns 5 and 6 are not pasted. "
                      "Paste the first four columns?",
                      {kFish, {"Pie", "Market", "Leeds", "North"}, {"Tart", "Hill", "", ""}}, {kFish}},
        WideRowsCase {"CancelPastesNothing", "a\tb\tc\td\te\tf\tg\n", "Cancel",
                      "The rows on the clipboard have 7 columns, and a record holds four: columns 5 to 7 are not pasted. "
                      "Paste the first four columns?",
                      {kFish}, {}},
        WideRowsCase {"EscapePastesNothing", "Tart\tHill\nPie\tMarket\tLeeds\tNorth\tUK\n", "",
                      "The rows on the clipboard have 5 columns, and a record holds four: column 5 is not pasted. "
                      "Paste the first four columns?",
                      {kFish}, {}},
        WideRowsCase {"FourColumnsPasteWithoutAQuestion", "Pie\tMarket\tLeeds\tNorth\n", "", "",
                      {kFish, {"Pie", "Market", "Leeds", "North"}}, {kFish}}),
    [](const testing::TestParamInfo<WideRowsCase>& info) { return std::string(info.param.name); });

// The selected rows, not the others, as a spreadsheet pastes them back: a cell with a tab or a
// quote is quoted.
TEST_F(ClipboardRowsTest, CtrlCCopiesTheSelectedRowsAsTabSeparatedText)
{
    QString copied;
    Run([&](QWidget* window) {
        AddRecord(window, {"Pie", "Market", "", ""});
        // Queued for the question that the tab in the text pasted into the second field raises, so
        // that text goes into the field as it is.
        driver.OnQuestion("Paste into the &Field");
        // Types a text with quotes into the first field and clears the third.
        for (const auto& [id, text] : {std::pair {IDC_DATA1, QString("Tart \"of the day\"")}, std::pair {IDC_DATA3, QString()}})
            user::Type(window, id, text);
        user::Paste(window, IDC_DATA2, "Hill\tTop");
        user::Click(window, IDC_ADD);
        user::ClickRow(window, IDC_RECORD_LIST, 0);
        // Ctrl-click adds row 2 to row 0, leaving row 1 out of the selection.
        user::ClickRow(window, IDC_RECORD_LIST, 2, Qt::ControlModifier);
        user::Press(window, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    });
    // Inner quotes are doubled and the cell is quoted, the cell holding a tab is quoted too, and
    // empty trailing cells are not written.
    EXPECT_EQ(copied.toStdString(), "Fish\tDock Street\n\"Tart \"\"of the day\"\"\"\t\"Hill\tTop\"\n");
}

struct FieldPasteCase
{
    const char* name;
    QString clipboard;
    QStringList answers; // to the questions in order; none: no question is asked
    std::vector<Row> rows;
    // The text of the second data field after the paste. Where rows are added or the paste is
    // cancelled, it keeps its earlier text.
    QString field;
};

void PrintTo(const FieldPasteCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldPasteTest : public ClipboardRowsTest, public testing::WithParamInterface<FieldPasteCase>
{
};

TEST_P(FieldPasteTest, RowsPastedIntoAFieldAskOnce)
{
    const FieldPasteCase& c = GetParam();
    // The answers are queued in order, for the several-lines question and then the column
    // question.
    for (const QString& answer : c.answers)
        driver.OnQuestion(answer);
    QString field;
    Run([&](QWidget* window) {
        user::Paste(window, IDC_DATA2, c.clipboard);
        field = user::Text(window, IDC_DATA2);
    });
    // Whatever the answer, the several-lines question may be asked at most once.
    const QStringList pasteQuestions = driver.questions().filter(QStringLiteral("The clipboard holds several lines"));
    EXPECT_EQ(pasteQuestions.size(), c.answers.isEmpty() ? 0 : 1) << driver.questions().join("\n").toStdString();
    // A second answer is to the columns left out.
    const QStringList columnQuestions = driver.questions().filter(QStringLiteral("The rows on the clipboard"));
    EXPECT_EQ(columnQuestions.size(), c.answers.size() > 1 ? 1 : 0) << driver.questions().join("\n").toStdString();
    EXPECT_EQ(shown.rows, c.rows);
    EXPECT_EQ(field, c.field);
}

// A single cell followed by its line end is no rows question and goes into the field with its line
// end. Wide text pasted into the field keeps every column.
INSTANTIATE_TEST_SUITE_P(
    Field, FieldPasteTest,
    testing::Values(
        FieldPasteCase {"RowsAddedAsRecords", "Pie\tMarket\nTart\tHill\n", {"Add as &Records"},
                        {kFish, {"Pie", "Market", "", ""}, {"Tart", "Hill", "", ""}}, "Dock Street"},
        FieldPasteCase {"TextPastedIntoTheField", "Pie\tMarket", {"Paste into the &Field"}, {kFish}, "Pie\tMarket"},
        FieldPasteCase {"CancelPastesNothing", "Pie\nTart", {"Cancel"}, {kFish}, "Dock Street"},
        FieldPasteCase {"OneCellWithItsLineEndPastesWithoutAQuestion", "Pie\n", {}, {kFish}, "Pie\n"},
        FieldPasteCase {"WideRowsAddedAsRecordsAskWhichColumns", "Pie\tMarket\tLeeds\tNorth\tUK\n",
                        {"Add as &Records", "Paste the &First Four Columns"}, {kFish, {"Pie", "Market", "Leeds", "North"}}, "Dock Street"},
        FieldPasteCase {"WideRowsCancelledAtTheColumnsPasteNothing", "Pie\tMarket\tLeeds\tNorth\tUK\n",
                        {"Add as &Records", "Cancel"}, {kFish}, "Dock Street"},
        FieldPasteCase {"WideTextPastedIntoTheFieldAsItIs", "Pie\tMarket\tLeeds\tNorth\tUK",
                        {"Paste into the &Field"}, {kFish}, "Pie\tMarket\tLeeds\tNorth\tUK"}),
    [](const testing::TestParamInfo<FieldPasteCase>& info) { return std::string(info.param.name); });

} // namespace
