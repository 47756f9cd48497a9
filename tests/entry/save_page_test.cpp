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
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SavePageTest : public testing::Test
{
protected:
    // Runs the window with one published record; steps act in it before it is closed.
    void Run(const std::function<void(QWidget*)>& steps, bool publish = true)
    {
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
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_S); });
        driver.OnDialog(kSaveCaption, [&](QWidget* fileDialog) {
            auto* dialogWindow = qobject_cast<QFileDialog*>(fileDialog);
            ASSERT_NE(dialogWindow, nullptr);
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
            QTest::keyClick(name, Qt::Key_Return);
        });
    });
    EXPECT_EQ(suggestedFolder, folder.Path().string());
    EXPECT_EQ(suggestedName, "db-today.htm");
    EXPECT_TRUE(driver.messages().empty());
    const std::string page = ReadBytes(folder.Path() / "shared.htm");
    EXPECT_TRUE(page.starts_with("<HTML>\r\n<HEAD>\r\n<meta charset=\"UTF-8\">\r\n<meta http-equiv=\"Content-Security-Policy\"")) << page.substr(0, 100);
    EXPECT_NE(page.find(ReadBytes(folder.Path() / "db.xml")), std::string::npos);
    EXPECT_NE(page.find(ReadBytes(folder.Path() / "findT.js")), std::string::npos);
}

TEST_F(SavePageTest, CancelSavesNothing)
{
    Run([&](QWidget* window) {
        ChooseSavePage(window, [](QFileDialog* fileDialog) { QTest::keyClick(fileDialog, Qt::Key_Escape); });
    });
    EXPECT_EQ(suggestedName, "db-today.htm");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "db-today.htm"));
    EXPECT_TRUE(driver.messages().empty());
}

TEST_F(SavePageTest, WithoutAPageSaysToPressFinishFirst)
{
    Run(
        [&](QWidget* window) {
            driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_S); });
            user::RightClick(window);
        },
        false);
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text,
              "There is no page to save yet. Press Finish first, then choose Save Page for Today's Browsers again.");
}

TEST_F(SavePageTest, FailureIsShownAndLeavesNoFile)
{
    Run([&](QWidget* window) {
        ChooseSavePage(window, [&](QFileDialog* fileDialog) {
            // The folder goes after the dialog has accepted it, as when a stick is pulled out.
            std::filesystem::create_directory(folder.Path() / "stick");
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QString::fromStdString((folder.Path() / "stick" / "page.htm").string()));
            std::filesystem::remove(folder.Path() / "stick");
            QTest::keyClick(name, Qt::Key_Return);
        });
    });
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(driver.messages()[0].text.toStdString(),
              "The page could not be saved as " + (folder.Path() / "stick" / "page.htm").string() + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "stick"));
}

// Opened on a folder, the window saves the page of that folder, not of the current one.
TEST(SavePageFolderTest, SuggestsTheFolderTheWindowWasOpenedOn)
{
    TemporaryCurrentFolder current;
    TemporaryFolder published;
    ASSERT_TRUE(Publish({{"Ann", "Elm", "", ""}}, {"Club", "Town", "", ""}, published.Path()).notWritten.empty());
    ModalDriver driver;
    CTabloomDlg dialog(published.Path());
    std::string suggestedFolder;
    RunRecordSession(driver, dialog, {"Name", "Address", "", ""}, [&](QWidget* window) {
        driver.OnMenu([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_S); });
        driver.OnDialog(kSaveCaption, [&](QWidget* fileDialog) {
            suggestedFolder = qobject_cast<QFileDialog*>(fileDialog)->directory().absolutePath().toStdString();
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        user::Press(window, Qt::Key_F10, Qt::ShiftModifier);
    });
    EXPECT_EQ(suggestedFolder, published.Path().string());
    EXPECT_TRUE(driver.messages().empty());
    EXPECT_TRUE(ReadBytes(published / "db-today.htm").find("VALUE=\"Club\"") != std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
}

} // namespace
