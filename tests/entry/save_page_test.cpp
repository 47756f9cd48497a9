/*
 * Checks the Save Page entry of the record-entry window's menu. A session runs through
 * RunRecordSession, usually after Finish has written the table files into the temporary current
 * folder. ChooseSavePage registers handlers for the menu and for the save dialog, then presses
 * Shift+F10. The save handler records the suggested folder and name before the answer callback
 * accepts, cancels or changes them. The tests then read the written files as bytes.
 */
#include "entry/record_dialog.h"
#include "publish/publish.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

constexpr char kSaveCaption[] = "Save Page for Today's Browsers";

std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the "\r\n" line ends intact. A missing file reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SavePageTest : public testing::Test
{
protected:
    // Runs the window with one published record; steps act in it before it is closed.
    void Run(const std::function<void(QWidget*)>& steps, bool publish = true)
    {
        // With publish false, Finish is never pressed and no record is typed before the steps.
        RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
            if (publish) {
                AddRecord(window, {"Ann", "Elm <b>&amp;</b>", "", ""});
                user::Click(window, IDC_FINISH);
            }
            steps(window);
        });
    }

    // Chooses the window menu's entry with Shift+F10 and S, and lets answer act in the dialog
    // that asks where to save.
    void ChooseSavePage(QWidget* window, const std::function<void(QFileDialog*)>& answer)
    {
        // Both handlers are registered before the key press below opens the menu; S chooses Save
        // Page.
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_S); });
        driver.OnDialog(kSaveCaption, [&](QWidget* fileDialog) {
            auto* dialogWindow = qobject_cast<QFileDialog*>(fileDialog);
            // A failed ASSERT returns only from this lambda.
            ASSERT_NE(dialogWindow, nullptr);
            // Read before `answer` runs, so these are the values the dialog offered.
            suggestedFolder = dialogWindow->directory().absolutePath().toStdString();
            suggestedName = dialogWindow->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            answer(dialogWindow);
        });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    }

    CTabloomDlg dialog;
    ModalDriver driver;
    TemporaryCurrentFolder folder;
    std::string suggestedFolder;
    QString suggestedName;
};

TEST_F(SavePageTest, SuggestsAFileInTheFolderFinishWroteToAndSavesTheWholePageThere)
{
    Run([&](QWidget* window) {
        ChooseSavePage(window, [](QFileDialog* fileDialog) {
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QStringLiteral("shared.htm"));
            // Return in the name edit accepts the dialog with the typed name.
            QTest::keyClick(name, Qt::Key_Return);
        });
    });
    EXPECT_EQ(suggestedFolder, folder.Path().string());
    EXPECT_EQ(suggestedName, "db-today.htm");
    EXPECT_TRUE(driver.messages().empty());
    const std::string page = ReadBytes(folder.Path() / "shared.htm");
    // The page must start with exactly this header, with CRLF line ends.
    EXPECT_TRUE(page.starts_with("<HTML>\r\n<HEAD>\r\n<meta charset=\"UTF-8\">\r\n<meta http-equiv=\"Content-Security-Policy\"")) << page.substr(0, 100);
    // The whole of db.xml, and of findT.js below, must appear in the page byte for byte.
    EXPECT_NE(page.find(ReadBytes(folder.Path() / "db.xml")), std::string::npos);
    EXPECT_NE(page.find(ReadBytes(folder.Path() / "findT.js")), std::string::npos);
}

TEST_F(SavePageTest, CancelSavesNothing)
{
    Run([&](QWidget* window) {
        // Escape leaves the save dialog without writing anything.
        ChooseSavePage(window, [](QFileDialog* fileDialog) { QTest::keyClick(fileDialog, Qt::Key_Escape); });
    });
    EXPECT_EQ(suggestedName, "db-today.htm");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "db-today.htm"));
    EXPECT_TRUE(driver.messages().empty());
}

// The page holds what the window shows: a record added after the last Finish, or before any.
TEST_F(SavePageTest, SavesTheRecordsTheWindowShowsPublishedOrNot)
{
    Run(
        [&](QWidget* window) {
            // Bea is typed with no Finish, so she exists only in the window.
            AddRecord(window, {"Bea", "Oak", "", ""});
            ChooseSavePage(window, [](QFileDialog* fileDialog) {
                QTest::keyClick(fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
            });
        },
        false);
    EXPECT_TRUE(driver.messages().empty());
    const std::string page = ReadBytes(folder.Path() / "db-today.htm");
    EXPECT_NE(page.find("<fld1>Bea</fld1>\r\n<fld2>Oak</fld2>"), std::string::npos);
    EXPECT_NE(page.find("VALUE=\"Name\""), std::string::npos);
    // db.xml is checked because Finish writes it and saving the page must not.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "db.xml")) << "saving the page publishes nothing";
}

// A name of the table's own files in the folder Finish writes to is refused and the dialog stays
// open; the file keeps what Finish wrote.
TEST_F(SavePageTest, RefusesTheTablesOwnFileNamesAndStaysOpen)
{
    bool stayedOpen = false;
    std::string pageBefore;
    Run([&](QWidget* window) {
        // Read before the save attempt, so the file's content can be checked afterwards.
        pageBefore = ReadBytes(folder.Path() / "db.htm");
        ChooseSavePage(window, [&](QFileDialog* fileDialog) {
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QStringLiteral("db.htm"));
            QTest::keyClick(name, Qt::Key_Return);
            // Waits until the refusal message has been recorded, then checks that the save dialog
            // is still showing.
            stayedOpen = QTest::qWaitFor([&] { return !driver.messages().empty(); }) && fileDialog->isVisible();
            QTest::keyClick(fileDialog, Qt::Key_Escape);
        });
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text,
              "db.htm is one of the table's own files, which Finish writes. Choose another name for the saved page.");
    EXPECT_EQ(ReadBytes(folder.Path() / "db.htm"), pageBefore);
}

TEST_F(SavePageTest, FailureIsShownAndLeavesNoFile)
{
    Run([&](QWidget* window) {
        ChooseSavePage(window, [&](QFileDialog* fileDialog) {
            // The folder goes after the dialog has accepted it, as when a stick is pulled out.
            std::filesystem::create_directory(folder.Path() / "stick");
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QString::fromStdString((folder.Path() / "stick" / "page.htm").string()));
            // The folder is removed after the path has been typed but before Return accepts it.
            std::filesystem::remove(folder.Path() / "stick");
            QTest::keyClick(name, Qt::Key_Return);
        });
    });
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text.toStdString(),
              "The page could not be saved as " + (folder.Path() / "stick" / "page.htm").string() + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "stick"));
}

// Opened on a folder, the window suggests that folder, not the current one, and saves the records
// it read there.
TEST(SavePageFolderTest, SuggestsTheFolderTheWindowWasOpenedOn)
{
    TemporaryCurrentFolder current;
    TemporaryFolder published;
    // Publish writes the table files into the published folder; an empty notWritten means every
    // file was written.
    ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}}, {"Club", "Town", "", ""}, published.Path()).notWritten.empty());
    ModalDriver driver;
    // The dialog is opened on the published folder with records that were already read.
    CTabloomDlg dialog(published.Path(), AlreadyRead({{{"Ann", "Elm", "", ""}}, {"Club", "Town", "", ""}}));
    std::string suggestedFolder;
    RunRecordSession(
        driver, dialog, {"Club", "Town", "", ""},
        [&](QWidget* window) {
            driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_S); });
            driver.OnDialog(kSaveCaption, [&](QWidget* fileDialog) {
                suggestedFolder = qobject_cast<QFileDialog*>(fileDialog)->directory().absolutePath().toStdString();
                auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QTest::keyClick(name, Qt::Key_Return);
            });
            user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
        },
        TitleOnFolder(published.Path()));
    EXPECT_EQ(suggestedFolder, published.Path().string());
    EXPECT_TRUE(driver.messages().empty());
    const std::string page = ReadBytes(published / "db-today.htm");
    EXPECT_NE(page.find("VALUE=\"Club\""), std::string::npos);
    EXPECT_NE(page.find("<fld1>Ann</fld1>"), std::string::npos);
    // Nothing may be written to the current folder.
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
}

} // namespace
