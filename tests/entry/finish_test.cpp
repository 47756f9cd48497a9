/*
 * Tests the Finish button of the record dialog, which writes the published files into the current
 * directory. A TemporaryCurrentFolder member makes a fresh folder current for each test. Tests
 * compare the exact text of db.xml, search db.htm for each position's sort button with its
 * caption, and check that the dialog's rows and fields stay as they were. Others turn db.xml into
 * a directory so that writing it fails, cap allocations so that Finish runs out of memory, and
 * push cells past the line edit's default length. Each checks the message shown and which files
 * exist.
 */
#include "entry/record_dialog.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/allocation_limit.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The sort button of a position as db.htm carries it, with its caption.
std::string SortButton(int position, const std::string& caption)
{
    // For position 1 and the caption Fruit this gives VALUE="Fruit"
    // onclick="sort(by1.XMLDocument);". The caption is inserted raw, so callers pass it as the
    // page encodes it.
    return "VALUE=\"" + caption + "\" onclick=\"sort(by" + std::to_string(position) + ".XMLDocument);\"";
}

// A session on the record-entry dialog run with a fresh folder as the current directory, which is
// where Finish writes.
class FinishTest : public testing::Test
{
protected:
    fs::path Folder() const { return m_folder.Path(); }

    // The names answer the category dialog that starts the session. The steps then run on the
    // record dialog.
    void Run(const Names& names, std::function<void(QWidget*)> steps)
    {
        RunRecordSession(driver, dialog, names, steps);
    }

    CTabloomDlg dialog;
    ModalDriver driver;

private:
    // Constructed with the fixture, so each test writes into a folder of its own.
    TemporaryCurrentFolder m_folder;
};

TEST_F(FinishTest, WritesTheRecordListAndLeavesTheDialogAsItWas)
{
    RecordDialogState before;
    RecordDialogState after;
    std::string firstDataField;
    Run({"Fruit", "Colour", "", ""}, [&](QWidget* w) {
        AddRecord(w, {"Apple", "Red", "", ""});
        AddRecord(w, {"Lemon", "Yellow", "", ""});
        before = ReadRecordDialog(w);
        user::Click(w, IDC_FINISH);
        after = ReadRecordDialog(w);
        // After Finish, the first data field still shows "Lemon", the last record added.
        firstDataField = user::Text(w, IDC_DATA1).toStdString();
        EXPECT_TRUE(w->isVisible()) << "Finish leaves the dialog open";
    });

    // An empty message list is the sign that every file was written.
    EXPECT_TRUE(driver.messages().empty()) << "a run that writes every file says nothing";
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.categoryFields, before.categoryFields);
    EXPECT_EQ(firstDataField, "Lemon");
    // kPublishedFiles pairs each name with a content type. Every name must now be a regular file
    // in the folder.
    for (const auto& [name, contentType] : res::kPublishedFiles)
        EXPECT_TRUE(fs::is_regular_file(Folder() / name)) << name;

    // Each record is written with CRLF line ends, and empty cells become empty elements.
    const std::string record = "\r\n<dbparent>\r\n<fld1>%1</fld1>\r\n<fld2>%2</fld2>\r\n<fld3></fld3>\r\n<fld4></fld4>\r\n</dbparent>\r\n";
    auto recordOf = [&](const std::string& first, const std::string& second) {
        std::string text = record;
        text.replace(text.find("%1"), 2, first);
        text.replace(text.find("%2"), 2, second);
        return text;
    };
    // A CRLF follows the XML declaration and the opening tag, and the file ends at </db> with no
    // line break.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<db>\r\n" + recordOf("Apple", "Red")
                                 + recordOf("Lemon", "Yellow") + "\r\n</db>";
    EXPECT_EQ(ReadFile(Folder() / "db.xml"), expected);

    const std::string page = ReadFile(Folder() / "db.htm");
    EXPECT_NE(page.find(SortButton(1, "Fruit")), std::string::npos);
    EXPECT_NE(page.find(SortButton(2, "Colour")), std::string::npos);
    // Positions 3 and 4 have empty names, yet still get buttons, with empty captions.
    EXPECT_NE(page.find(SortButton(3, "")), std::string::npos);
    EXPECT_NE(page.find(SortButton(4, "")), std::string::npos);
}

// Every press writes every file anew: after a row is deleted, db.xml holds the one row left and
// nothing of the longer text before it.
TEST_F(FinishTest, PressedAgainRewritesEveryFile)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    auto readAll = [&](std::vector<std::string>& into) {
        for (const auto& [name, contentType] : res::kPublishedFiles)
            into.push_back(ReadFile(Folder() / name));
    };
    Run({"Name", "Town", "", ""}, [&](QWidget* w) {
        AddRecord(w, {"Ann", "Leeds", "", ""});
        AddRecord(w, {"Bob", "York", "", ""});
        user::Click(w, IDC_FINISH);
        readAll(first);
        // Selects row 1, Bob, for the Delete below.
        user::ClickRow(w, IDC_RECORD_LIST, 1);
        user::Click(w, IDC_DELETE);
        user::Click(w, IDC_FINISH);
        readAll(second);
    });
    // Index 0 is compared as db.xml, so this test relies on db.xml being first in kPublishedFiles.
    EXPECT_EQ(second[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<db>\r\n\r\n<dbparent>\r\n<fld1>Ann</fld1>\r\n"
                         "<fld2>Leeds</fld2>\r\n<fld3></fld3>\r\n<fld4></fld4>\r\n</dbparent>\r\n\r\n</db>");
    // The other files do not change with the rows, so the second Finish must write them byte for
    // byte as the first did.
    for (std::size_t file = 1; file < first.size(); ++file)
        EXPECT_EQ(second[file], first[file]) << res::kPublishedFiles[file].name;
}

// The captions are what the display fields show, which a Change Category that clears a name
// leaves as they were; the cells are what the list holds, typed text included as it is.
TEST_F(FinishTest, TakesCaptionsFromTheDisplayFieldsAndCellsAsTyped)
{
    // Sets the names for the session's first category dialog. The "Category name" handler below
    // serves the Change Category click.
    StartWithNames(driver, {"Name", "Street", "Town", ""});
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        AddRecord(w, {"Zoë & Co", "<Main> \"St\"", "50%s", ""});
        // Change Category opens the category dialog handled below. Finish then writes with the
        // names it took, and Escape ends the session.
        user::Click(w, IDC_CHANGE_CATEGORY);
        user::Click(w, IDC_FINISH);
        user::Press(w, Qt::Key_Escape);
    });
    driver.OnDialog("Category name", [](QWidget* w) {
        // Clears name 3 and sets name 4. Display field 3 keeps "Town", while field 4 takes the new
        // name.
        user::Type(w, IDC_NAME3, "");
        user::Type(w, IDC_NAME4, "Größe");
        user::Click(w, IDC_NEXT);
    });
    dialog.DoModal();

    const std::string page = ReadFile(Folder() / "db.htm");
    EXPECT_NE(page.find(SortButton(3, "Town")), std::string::npos) << "display field 3 kept its text";
    // The non-ASCII caption appears in db.htm as numeric character references.
    EXPECT_NE(page.find(SortButton(4, "Gr&#246;&#223;e")), std::string::npos);
    const std::string data = ReadFile(Folder() / "db.xml");
    // In db.xml the ampersand and the angle brackets become entities, while the quotes and %s stay
    // as typed. The non-ASCII letter is written as raw bytes, not as a reference.
    EXPECT_NE(data.find("<fld1>Zo\xC3\xAB &amp; Co</fld1>\r\n<fld2>&lt;Main&gt; \"St\"</fld2>\r\n<fld3>50%s</fld3>"),
              std::string::npos);
}

TEST_F(FinishTest, NamesTheFileNotWrittenOnceAndWritesTheOthers)
{
    // A directory standing where db.xml belongs makes the write of that file fail.
    fs::create_directory(Folder() / "db.xml");
    RecordDialogState before;
    RecordDialogState after;
    Run({"Name", "Town", "", ""}, [&](QWidget* w) {
        AddRecord(w, {"Ann", "Leeds", "", ""});
        before = ReadRecordDialog(w);
        user::Click(w, IDC_FINISH);
        after = ReadRecordDialog(w);
    });

    ASSERT_EQ(driver.messages().size(), 1u);
    const ObservedMessage& message = driver.messages().front();
    // The message lists the file with the system's error text.
    EXPECT_EQ(message.text, "These files were not written:\ndb.xml: Is a directory");
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    EXPECT_EQ(message.buttons, QMessageBox::Ok);
    EXPECT_EQ(after.rows, before.rows);
    for (const auto& [name, contentType] : res::kPublishedFiles) {
        // Every file except db.xml is still written.
        if (std::string_view(name) != "db.xml") {
            EXPECT_TRUE(fs::is_regular_file(Folder() / name)) << name;
        }
    }
}

// Memory runs out at Finish, either while the list is read (a cell longer than any allocation
// allowed) or while db.xml is built (three cells that can each be copied, but not be joined).
struct OutOfMemoryCase
{
    const char* name;
    // The length of the three long cells, in characters.
    int cellLength;
};

void PrintTo(const OutOfMemoryCase& outOfMemoryCase, std::ostream* out)
{
    *out << outOfMemoryCase.name;
}

class FinishOutOfMemoryTest : public FinishTest, public testing::WithParamInterface<OutOfMemoryCase>
{
};

TEST_P(FinishOutOfMemoryTest, ShowsTheMessageAndKeepsTheWindowAndTheRecords)
{
    // A 100000-character cell is past 65536 in a single copy. Three 30000-character cells each
    // fit, but joined they make 90000, which does not.
    constexpr std::size_t kLargestAllocation = 64 * 1024;
    const QString longCell(GetParam().cellLength, QLatin1Char('x'));
    RecordDialogState before;
    RecordDialogState after;
    bool stillOpen = false;
    Run({"Name", "Town", "Notes", ""}, [&](QWidget* w) {
        AddRecord(w, {"Ann", "Leeds", "", ""});
        // Pasting puts the whole long cell into each of the first three fields.
        for (const int id : {IDC_DATA1, IDC_DATA2, IDC_DATA3})
            user::Paste(w, id, longCell);
        user::Click(w, IDC_ADD);
        before = ReadRecordDialog(w);
        {
            // The cap lasts only for this block, so reading the dialog afterwards allocates
            // normally.
            LargeAllocationsFail memoryRunsOut(kLargestAllocation);
            user::Click(w, IDC_FINISH);
        }
        after = ReadRecordDialog(w);
        stillOpen = w->isVisible();
    });

    EXPECT_TRUE(stillOpen);
    const std::vector<ObservedMessage> expected = {{"Out of memory.", "entry_tests", QMessageBox::Warning, QMessageBox::Ok}};
    EXPECT_EQ(driver.messages(), expected);
    EXPECT_EQ(before.rows, std::vector<Row>({{"Ann", "Leeds", "", ""}, {longCell, longCell, longCell, ""}}));
    EXPECT_EQ(after.rows, before.rows);
    for (const auto& [name, contentType] : res::kPublishedFiles)
        EXPECT_FALSE(fs::exists(Folder() / name)) << name << " was written although db.xml came first";
}

INSTANTIATE_TEST_SUITE_P(OutOfMemory, FinishOutOfMemoryTest,
                         testing::Values(OutOfMemoryCase{"WhileReadingTheList", 100000},
                                         OutOfMemoryCase{"WhileBuildingTheRecordData", 30000}),
                         [](const testing::TestParamInfo<OutOfMemoryCase>& info) { return info.param.name; });

// A long cell, pasted through the clipboard with Ctrl+V or typed on after a paste, reaches the
// list and db.xml whole; so does a long category name the display field and db.htm.
struct LongTextCase
{
    const char* name;
    int pastedLength;
    QString typed;
};

void PrintTo(const LongTextCase& longTextCase, std::ostream* out)
{
    *out << longTextCase.name;
}

class FinishLongTextTest : public FinishTest, public testing::WithParamInterface<LongTextCase>
{
};

TEST_P(FinishLongTextTest, ReachesTheListAndTheFilesWhole)
{
    const LongTextCase& c = GetParam();
    const QString pasted(c.pastedLength, QLatin1Char('x'));
    const QString text = pasted + c.typed;
    QString cell;
    QString displayField;
    driver.OnDialog("Category name", [&](QWidget* w) {
        TypeCategoryNames(w, {"Name", "Town", "", ""});
        user::Paste(w, IDC_NAME2, pasted);
        // The typed keys go to the widget that has focus after the paste, the field pasted into,
        // so they append to the pasted text.
        QTest::keyClicks(w->focusWidget(), c.typed);
        user::Click(w, IDC_NEXT);
    });
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        user::Type(w, IDC_DATA2, "Leeds");
        user::Paste(w, IDC_DATA1, pasted);
        QTest::keyClicks(w->focusWidget(), c.typed);
        user::Click(w, IDC_ADD);
        user::Click(w, IDC_FINISH);
        cell = ReadRecordDialog(w).rows.at(0)[0];
        displayField = user::Text(w, IDC_CATEGORY2);
        user::Press(w, Qt::Key_Escape);
    });
    dialog.DoModal();

    EXPECT_TRUE(driver.messages().empty());
    // The sizes are compared first, giving a short message before the long strings are compared.
    EXPECT_EQ(cell.size(), text.size());
    EXPECT_EQ(cell, text);
    // The display field for the second category shows the whole name, not a shortened one.
    EXPECT_EQ(displayField.size(), text.size());
    const std::string data = ReadFile(Folder() / "db.xml");
    EXPECT_NE(data.find("<fld1>" + text.toStdString() + "</fld1>\r\n<fld2>Leeds</fld2>"), std::string::npos);
    EXPECT_NE(ReadFile(Folder() / "db.htm").find(SortButton(2, text.toStdString())), std::string::npos);
}

// 32767 is QLineEdit's default maxLength. Typing "end" after pasting that many characters goes
// past it, and the larger cases paste well beyond it.
INSTANTIATE_TEST_SUITE_P(LongText, FinishLongTextTest,
                         testing::Values(LongTextCase{"TypedOnPastQtsDefaultLimit", 32767, "end"},
                                         LongTextCase{"PastedHundredThousand", 100000, ""},
                                         LongTextCase{"PastedMillion", 1000000, ""}),
                         [](const testing::TestParamInfo<LongTextCase>& info) { return info.param.name; });

} // namespace
