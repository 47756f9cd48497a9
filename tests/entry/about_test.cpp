/*
 * Drives the record-entry dialog through a ModalDriver that handles each dialog and menu as it
 * opens, to check the window menu and the About box. The parameterised About test opens the menu
 * in six ways, chooses About by its access key, closes the box in six ways, and compares the
 * dialog's rows, headings, category fields and focus before and after. The system-command test
 * sends raw command ids and checks whether About, a message or nothing follows. The last test
 * checks the whole menu after two Change Category runs.
 */
#include "entry/record_dialog.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/current_folder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lists a menu's entries as the user sees them, each separator as "-", so one comparison checks
// both the order and where the separators fall.
QStringList MenuEntries(QWidget* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Collects the text of every label in the window; labels without text, such as one showing only a
// picture, add nothing to the list.
QStringList LabelTexts(QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

// One way of reaching the About box: the control focused before the menu opens, how the menu is
// opened on the dialog, and how the box is closed.
struct AboutCase
{
    const char* name;
    int focus; // the control that has the focus when the menu opens
    std::function<void(QWidget*)> openMenu;
    std::function<void(QWidget*)> closeAbout;
};

// Lets gtest show a case by its name in failure output instead of its raw bytes.
void PrintTo(const AboutCase& aboutCase, std::ostream* out)
{
    *out << aboutCase.name;
}

class AboutBoxTest : public testing::TestWithParam<AboutCase>
{
};

TEST_P(AboutBoxTest, OpensFromTheWindowMenuAndLeavesTheDialogAsItWas)
{
    const AboutCase& c = GetParam();
    CTabloomDlg dialog;
    ModalDriver driver;
    QStringList entries;
    QStringList aboutTexts;
    bool aboutHasIcon = false;
    bool focusOnOk = false;
    RecordDialogState before;
    RecordDialogState after;
    QWidget* focusBefore = nullptr;
    QWidget* focusAfter = nullptr;
    StartWithNames(driver, {"Name", "Address", "", ""});
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        AddRecord(w, {"Ann", "Elm", "", ""});
        // Text typed but not added must still be in the field after the About box, checked on its
        // own below since the compared state covers rows, headings and category fields.
        user::Type(w, IDC_DATA2, "typed");
        user::Control(w, c.focus)->setFocus(Qt::TabFocusReason);
        before = ReadRecordDialog(w);
        focusBefore = w->focusWidget();
        c.openMenu(w);
        after = ReadRecordDialog(w);
        focusAfter = w->focusWidget();
        EXPECT_EQ(user::Text(w, IDC_DATA2), "typed");
        user::Press(w, Qt::Key_Escape);
    });
    driver.OnMenu([&](QWidget* menu) {
        entries = MenuEntries(menu);
        // A is the access key of "&About Tabloom...", the only entry underlined at A.
        QTest::keyClick(menu, Qt::Key_A);
    });
    driver.OnDialog("About Tabloom", [&](QWidget* about) {
        aboutTexts = LabelTexts(about);
        for (const QLabel* label : about->findChildren<QLabel*>())
            aboutHasIcon = aboutHasIcon || !label->pixmap().isNull();
        // True only when the box starts with the keyboard on its OK button, so Enter or Space
        // close it at once.
        focusOnOk = qobject_cast<QPushButton*>(about->focusWidget()) &&
                    about->focusWidget() == user::Control(about, IDOK);
        c.closeAbout(about);
    });
    // Escape in the record-entry window ends the session, so DoModal returns IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The Undo entry reads "&Undo Add" because a record was added first; compare the plain "&Undo"
    // in the Change Category test below.
    EXPECT_EQ(entries, QStringList({"&Move", "&Close", "-", "&About Tabloom...", "&View in Browser", "&Save Page for Today's Browsers...",
                                    "&Undo Add", "&Redo", "Finish in Another &Folder...", "&Import Records...",
                                 "&Export Records as CSV..."}));
    EXPECT_EQ(aboutTexts, QStringList({"Tabloom Version 1.0", "Copyright (C) 2002"}));
    EXPECT_TRUE(aboutHasIcon);
    EXPECT_TRUE(focusOnOk);
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.headings, before.headings);
    EXPECT_EQ(after.categoryFields, before.categoryFields);
    EXPECT_EQ(focusAfter, focusBefore);
}

// Each case's name becomes the test's name, so a failure shows which way of opening and closing
// failed.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxTest,
    testing::Values(AboutCase{"RightClickThenEnter", IDC_DATA2, [](QWidget* w) { user::RightClick(w); },
                              [](QWidget* a) { user::Press(a, Qt::Key_Return); }},
                    AboutCase{"ShiftF10InAFieldThenSpace", IDC_DATA2,
                              [](QWidget* w) { user::Press(w, Qt::Key_F10, Qt::ShiftModifier); },
                              [](QWidget* a) { user::Press(a, Qt::Key_Space); }},
                    AboutCase{"AltSpaceInAFieldThenEscape", IDC_DATA2,
                              [](QWidget* w) { user::Press(w, Qt::Key_Space, Qt::AltModifier); },
                              [](QWidget* a) { user::Press(a, Qt::Key_Escape); }},
                    AboutCase{"MenuKeyInTheListThenEscape", IDC_RECORD_LIST, [](QWidget* w) { user::Press(w, Qt::Key_Menu); },
                              [](QWidget* a) { user::Press(a, Qt::Key_Escape); }},
                    AboutCase{"MenuKeyOnAButtonThenCloseBox", IDC_ADD, [](QWidget* w) { user::Press(w, Qt::Key_Menu); },
                              [](QWidget* a) { a->close(); }},
                    AboutCase{"RightClickThenClickOk", IDC_DATA2, [](QWidget* w) { user::RightClick(w); },
                              [](QWidget* a) { user::Click(a, IDOK); }}),
    [](const testing::TestParamInfo<AboutCase>& info) { return info.param.name; });

// What a window-menu command does, by its id with the low four bits masked off as the system
// menu does: the About box, or View in Browser, which in a folder with nothing published says to
// press Finish first.
enum class Command
{
    None,
    About,
    ViewInBrowser,
};

struct SysCommandCase
{
    unsigned id;
    Command command;
};

void PrintTo(const SysCommandCase& sysCommandCase, std::ostream* out)
{
    *out << "Id" << sysCommandCase.id;
}

class SysCommandTest : public testing::TestWithParam<SysCommandCase>
{
};

TEST_P(SysCommandTest, MaskedIdChoosesTheAboutBoxOrViewInBrowser)
{
    const SysCommandCase& c = GetParam();
    // Nothing is published here, and nothing may be served from the folder the tests run in.
    TemporaryCurrentFolder folder;
    CTabloomDlg dialog;
    ModalDriver driver;
    StartWithNames(driver, {"Name", "Address", "", ""});
    driver.OnDialog("Tabloom", [&](QWidget* w) {
        // The id goes in unmasked; for example 31 is 0x1F, which masks to 16 and opens About,
        // while 47 masks to 32 for View in Browser and 15 masks to 0 for nothing.
        dialog.SendMessage(Message::SysCommand, static_cast<int>(c.id));
        user::Press(w, Qt::Key_Escape);
    });
    if (c.command == Command::About)
        driver.OnDialog("About Tabloom", [](QWidget* about) { user::Press(about, Qt::Key_Escape); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The About box must have shown exactly when the masked id chose it, and never otherwise.
    EXPECT_EQ(driver.shownCaptions().contains("About Tabloom"), c.command == Command::About);
    std::vector<QString> messages;
    for (const ObservedMessage& message : driver.messages())
        messages.push_back(message.text);
    // Only View in Browser shows a message here, one asking for Finish first; every other id shows
    // none.
    if (c.command == Command::ViewInBrowser)
        EXPECT_EQ(messages, std::vector<QString> {"There is no page to view yet. Press Finish first, then choose View in Browser again."});
    else
        EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "nothing is written";
}

// 0xF010 keeps its value under the mask, matching neither 16 nor 32, so it must do nothing.
INSTANTIATE_TEST_SUITE_P(Ids, SysCommandTest,
                         testing::Values(SysCommandCase{15, Command::None}, SysCommandCase{16, Command::About},
                                         SysCommandCase{17, Command::About}, SysCommandCase{31, Command::About},
                                         SysCommandCase{32, Command::ViewInBrowser}, SysCommandCase{47, Command::ViewInBrowser},
                                         SysCommandCase{0xF010, Command::None}),
                         [](const testing::TestParamInfo<SysCommandCase>& info) {
                             return "Id" + std::to_string(info.param.id);
                         });

TEST(WindowMenuTest, ChangeCategoryAddsNoSecondAboutEntry)
{
    CTabloomDlg dialog;
    ModalDriver driver;
    QStringList entries;
    StartWithNames(driver, {"Name", "Address", "", ""});
    driver.OnDialog("Tabloom", [](QWidget* w) {
        user::Click(w, IDC_CHANGE_CATEGORY);
        user::Click(w, IDC_CHANGE_CATEGORY);
        user::RightClick(w);
    });
    // One Category name handler for each of the two Change Category clicks; each clicks Next with
    // the names unchanged.
    for (int run = 0; run < 2; ++run)
        driver.OnDialog("Category name", [](QWidget* w) { user::Click(w, IDC_NEXT); });
    driver.OnMenu([&](QWidget* menu) {
        entries = MenuEntries(menu);
        // C is the access key of "&Close", which ends the dialog without opening the About box.
        QTest::keyClick(menu, Qt::Key_C);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Change Category with the names as they were changes nothing, so there is nothing to undo.
    EXPECT_EQ(entries, QStringList({"&Move", "&Close", "-", "&About Tabloom...", "&View in Browser", "&Save Page for Today's Browsers...",
                                    "&Undo", "&Redo", "Finish in Another &Folder...", "&Import Records...",
                                 "&Export Records as CSV..."}));
}

} // namespace
