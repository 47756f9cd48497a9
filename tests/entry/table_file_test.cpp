/*
 * Drives the record window's import and export of delimited text files as a user would. Each test
 * writes its input into a temporary current folder, registers handlers on the modal driver for the
 * context menu, the file dialog and the preview dialog, and then presses Shift+F10. Afterwards it
 * compares what the record dialog shows, the driver's messages and questions, and the folder's
 * files. Preview handlers read the guessed encoding, delimiter and header choice, reassign
 * columns, and then click Import or press Escape. An application-wide event filter cancels the
 * first progress dialog of a large read, and the export test compares the written file byte for
 * byte.
 */
#include "entry/import_preview_dialog.h"
#include "entry/record_dialog.h"
#include "one_record_session.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before any dialog reads it. Binary mode keeps "\r\n" and high bytes exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as raw bytes, so a byte-order mark and CR LF can be compared unchanged.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Finds a combo box by its accessible name. When none matches, it records a non-fatal failure and
// returns null.
QComboBox* ComboNamed(QWidget* dialog, const QString& name)
{
    for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
        if (combo->accessibleName() == name)
            return combo;
    }
    ADD_FAILURE() << "no choice named " << name.toStdString();
    return nullptr;
}

// Matches the check box text literally, including its mnemonic ampersand.
QCheckBox* CheckBoxNamed(QWidget* dialog, const QString& text)
{
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (box->text() == text)
            return box;
    }
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
}

// Collects every label text in the dialog, so a test can search for a summary line such as the
// columns that are not imported.
QStringList LabelTexts(QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

void ClickImport(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // The button text is compared with its mnemonic ampersand.
        if (button->text() == "&Import")
            return QTest::mouseClick(button, Qt::LeftButton);
    }
    ADD_FAILURE() << "no Import button";
}

class TableFileTest : public OneRecordSession
{
protected:
    // Chooses Import Records in the window menu and the file in its file dialog; preview acts in
    // the preview dialog, when one is shown.
    void ChooseImport(QWidget* window, const std::string& fileName, const std::function<void(QWidget*)>& preview)
    {
        // These handlers are registered before the Shift+F10 press below opens the menu, so they
        // are in place when the menu and its dialogs appear.
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_I); });
        driver.OnDialog("Import Records", [fileName](QWidget* fileDialog) {
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Only a bare file name is typed, so the file must be in the folder the dialog opens
            // on. The tests write it into the temporary current folder.
            name->setText(QString::fromStdString(fileName));
            QTest::keyClick(name, Qt::Key_Return);
        });
        // With an empty preview function, no preview handler is registered. The cancelled and
        // refused reads rely on this, because no preview may appear there.
        if (preview)
            driver.OnDialog(QString::fromStdString("Import Records from " + fileName), preview);
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    }

    TemporaryCurrentFolder folder;};

// A semicolon file in Windows-1252 with column names, as a European spreadsheet saves "CSV": the
// guesses show, the names become the category names, and one Undo takes back rows and names.
TEST_F(TableFileTest, ImportAppendsThePreviewedRowsAndNamesAsOneUndoStep)
{
    // The literal is split after "\xDF" because "\xDFe" would be read as a single longer hex
    // escape. The lone high bytes are not valid UTF-8, and the test expects the guess
    // Windows-1252.
    WriteBytes(folder.Path() / "dishes.csv", "Gericht;Stra\xDF" "e\r\nK\xE4se;\"Markt; Ost\"\r\nTarte;H\xFCgel\r\n");
    QString encoding;
    QString delimiter;
    bool firstRowNames = false;
    RecordDialogState imported;
    Run([&](QWidget* window) {
        ChooseImport(window, "dishes.csv", [&](QWidget* preview) {
            encoding = ComboNamed(preview, "Encoding")->currentText();
            delimiter = ComboNamed(preview, "Delimiter")->currentText();
            firstRowNames = CheckBoxNamed(preview, "First row holds column &names")->isChecked();
            CheckBoxNamed(preview, "Make them the &category names")->setChecked(true);
            ClickImport(preview);
        });
        // The dialog is read right after the import, before Undo, so this holds the imported
        // state. The shown field holds the state at the end of the session.
        imported = ReadRecordDialog(window);
        // The keyboard must be back on the window before the next Shift+F10 press can reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the keyboard comes back to the window";
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_U); });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    });
    EXPECT_EQ(encoding, "Windows-1252");
    EXPECT_EQ(delimiter, "Semicolon");
    EXPECT_TRUE(firstRowNames);
    // The quotes keep "Markt; Ost" as one cell even though it contains the delimiter. The two
    // columns fill the first two of the four fields, and the rest stay empty.
    EXPECT_EQ(imported.rows, std::vector<Row>({kFish, {"K\u00e4se", "Markt; Ost", "", ""}, {"Tarte", "H\u00fcgel", "", ""}}));
    EXPECT_EQ(imported.headings[0], "Gericht");
    EXPECT_EQ(imported.categoryFields[1], "Stra\u00dfe");
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish}));
    EXPECT_EQ(shown.categoryFields[0], "Dish") << "the same Undo takes the names back";
    EXPECT_TRUE(driver.messages().empty());
}

// Columns no field takes are named; a field is given another column, and the delimiter chosen
// by hand reads the file again.
TEST_F(TableFileTest, ImportTakesTheColumnsChosenAndNamesTheOthers)
{
    WriteBytes(folder.Path() / "wide.txt", "a,b,c,d,e,f\n1,2,3,4,5,6\n");
    QStringList labelsAsGuessed;
    QStringList labelsChosen;
    Run([&](QWidget* window) {
        ChooseImport(window, "wide.txt", [&](QWidget* preview) {
            // With the first row counted as data, all six columns show. Fields 1 to 4 take columns
            // 1 to 4 as guessed, so columns 5 and 6 are left out.
            CheckBoxNamed(preview, "First row holds column &names")->setChecked(false);
            labelsAsGuessed = LabelTexts(preview);
            // Picking another delimiter and then going back to index 0 makes the preview read the
            // file twice. The final result must match the first reading.
            ComboNamed(preview, "Delimiter")->setCurrentIndex(2);
            ComboNamed(preview, "Delimiter")->setCurrentIndex(0);
            // Index 6 gives field 2 column 6, so the imported row "a,b,c,d,e,f" becomes {"a", "f",
            // "c", "d"}, and columns 2 and 5 are left out.
            ComboNamed(preview, "Field 2 (Street)")->setCurrentIndex(6);
            labelsChosen = LabelTexts(preview);
            ClickImport(preview);
        });
    });
    EXPECT_TRUE(labelsAsGuessed.contains("columns 5 and 6 are not imported")) << labelsAsGuessed.join(" / ").toStdString();
    EXPECT_TRUE(labelsChosen.contains("columns 2 and 5 are not imported")) << labelsChosen.join(" / ").toStdString();
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish, {"a", "f", "c", "d"}, {"1", "6", "3", "4"}}));
}

TEST_F(TableFileTest, CancelInThePreviewAddsNothing)
{
    WriteBytes(folder.Path() / "dishes.csv", "Pie,Market\n");
    Run([&](QWidget* window) {
        // Escape closes the preview without importing anything, so only the kFish row added by the
        // session remains.
        ChooseImport(window, "dishes.csv", [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    });
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish}));
}

// Rows of about 200 bytes, enough of them to fill pieces read between progress reports.
std::string LargeTable(std::size_t bytes)
{
    std::string table;
    for (std::size_t row = 1; table.size() < bytes; ++row)
        table += "Pie " + std::to_string(row) + "," + std::string(190, 'x') + "\n";
    return table;
}

// The reading's progress bar, told to show at once: the first one shown is cancelled through
// its Cancel button or Escape, from the event loop its own progress runs, as a person would.
class ProgressCanceller : public QObject
{
public:
    explicit ProgressCanceller(bool escape)
        : m_escape(escape)
    {
        // A zero delay makes the progress dialog show at once, so the filter sees it even on a
        // fast read. The destructor sets the delay back to 500 ms for later tests.
        ImportPreviewDialog::SetProgressDelay(std::chrono::milliseconds(0));
        // The filter is installed on the application, so it sees events sent to every object. That
        // includes progress dialogs created deep inside the import.
        qApp->installEventFilter(this);
    }
    ~ProgressCanceller() override
    {
        qApp->removeEventFilter(this);
        ImportPreviewDialog::SetProgressDelay(std::chrono::milliseconds(500));
    }

    // The labels of the progress bars shown, in order.
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = qobject_cast<QProgressDialog*>(watched);
        // Only the Show event of a progress dialog is of interest. Every event passes on
        // unchanged, because the filter always returns false.
        if (event->type() != QEvent::Show || !progress)
            return false;
        shown.append(progress->labelText());
        if (shown.size() == 1) {
            // Only the first progress dialog is cancelled, so the second import runs to the end.
            // The cancel is queued so that it runs from the event loop the progress dialog spins,
            // after its Show has been handled.
            QMetaObject::invokeMethod(
                this,
                [this, target = QPointer<QProgressDialog>(progress)] {
                    // The QPointer becomes null if the dialog is destroyed before the queued call
                    // runs. In that case there is nothing left to cancel.
                    if (!target)
                        return;
                    // A key goes to the active window, as the window system hands it.
                    if (m_escape && QTest::qWaitForWindowActive(target))
                        QTest::keyClick(target, Qt::Key_Escape);
                    else
                        QTest::mouseClick(target->findChild<QPushButton*>(), Qt::LeftButton);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_escape;
};

class ImportProgressTest : public TableFileTest, public testing::WithParamInterface<bool>
{
};

// A reading cancelled leaves the list, its undo steps and the folder as they were, asks nothing,
// and the next import reads the same file whole.
TEST_P(ImportProgressTest, CancelledReadingChangesNothingAndTheNextImportWorks)
{
    const std::string table = LargeTable(3 * 1024 * 1024);
    WriteBytes(folder.Path() / "large.csv", table);
    // Each row ends with exactly one newline, so the newline count is the number of rows.
    const auto rowCount = static_cast<std::size_t>(std::ranges::count(table, '\n'));
    ProgressCanceller canceller(GetParam());
    RecordDialogState afterCancel;
    RecordDialogState afterSecondImport;
    QStringList captionsAfterCancel;
    Run([&](QWidget* window) {
        // No preview handler is given: a cancelled read must never reach the preview.
        ChooseImport(window, "large.csv", {});
        afterCancel = ReadRecordDialog(window);
        captionsAfterCancel = driver.shownCaptions();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the keyboard comes back to the window";
        ChooseImport(window, "large.csv", [](QWidget* preview) {
            // The first line is data here, so every line of the file becomes a record.
            CheckBoxNamed(preview, "First row holds column &names")->setChecked(false);
            ClickImport(preview);
        });
        afterSecondImport = ReadRecordDialog(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Clicking a row gives the list the keyboard before the two Ctrl+Z presses.
        user::ClickRow(window, IDC_RECORD_LIST, 0);
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
        user::Press(window, Qt::Key_Z, Qt::ControlModifier);
    });
    // One label for each import: the cancelled read and the complete second read.
    EXPECT_EQ(canceller.shown, QStringList({"Reading large.csv...", "Reading large.csv..."})) << canceller.shown.join(" / ").toStdString();
    EXPECT_EQ(afterCancel.rows, std::vector<Row>({kFish}));
    EXPECT_FALSE(captionsAfterCancel.contains("Import Records from large.csv")) << captionsAfterCancel.join(" / ").toStdString();
    EXPECT_TRUE(driver.questions().empty()) << driver.questions().join("\n").toStdString();
    EXPECT_TRUE(driver.messages().empty());
    // The kFish row plus every line of the file, with none taken as column names.
    ASSERT_EQ(afterSecondImport.rows.size(), 1 + rowCount);
    EXPECT_EQ(afterSecondImport.rows.back()[0], QString("Pie %1").arg(rowCount));
    EXPECT_TRUE(shown.rows.empty()) << "two Ctrl+Z take back the import and then the Add: the cancelled one left no step";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::filesystem::path>({"large.csv"})) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Import, ImportProgressTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Escape" : "CancelButton"; });

// A file that is no table is refused with its line, column and reason before any preview.
TEST_F(TableFileTest, ARefusedFileIsNamedWithItsPlaceAndChangesNothing)
{
    // The second line opens a quoted cell that never closes. Counting "Tart," gives five
    // characters, so the quote is at column 6.
    WriteBytes(folder.Path() / "broken.csv", "Pie,Market\nTart,\"Hill\n");
    Run([&](QWidget* window) { ChooseImport(window, "broken.csv", {}); });
    ASSERT_EQ(driver.messages().size(), 1u);
    const QString message = driver.messages()[0].text;
    EXPECT_TRUE(message.contains("broken.csv at line 2, column 6: the quote that opens this cell is never closed")) << message.toStdString();
    EXPECT_EQ(shown.rows, std::vector<Row>({kFish}));
}

// The list as it stands, published or not, under the category names: UTF-8 with a byte-order
// mark, commas, CR LF, quoted where needed.
TEST_F(TableFileTest, ExportWritesTheListAsCsvUnderTheCategoryNames)
{
    Run([&](QWidget* window) {
        AddRecord(window, {"Pie, hot", "Market \"East\"", "", ""});
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_E); });
        driver.OnDialog("Export Records as CSV", [](QWidget* fileDialog) {
            QTest::keyClick(fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    });
    EXPECT_TRUE(driver.messages().empty());
    // The expected file starts with the UTF-8 byte-order mark. The comma cell is quoted, and the
    // embedded quotes are doubled, so Market "East" becomes "Market ""East""". Pressing Return in
    // the file dialog accepts its proposed name, records.csv.
    EXPECT_EQ(ReadBytes(folder.Path() / "records.csv"),
              "\xEF\xBB\xBF" "Dish,Street\r\nFish,Dock Street\r\n\"Pie, hot\",\"Market \"\"East\"\"\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "db.xml")) << "exporting publishes nothing";
}

} // namespace
