/*
 * Runs dialogs modally under ModalDriver, whose callbacks act on the shown window, and checks
 * which commands reach the handlers and what DoModal returns. RecordingDialog logs every command
 * it handles, and the key cases map Enter, Escape, Space, access keys, clicks and the close box
 * onto commands. Other tests check that no button is a default button, tab order follows the
 * template, geometry scales with the font, a dialog ended in OnInitDialog is never shown, a
 * missing template gives -1, and the window menu and message box look as expected. Each callback
 * ends the dialog itself so that DoModal returns.
 */
#include "toolkit/dialog.h"
#include "toolkit/dialog_units.h"
#include "toolkit/menu.h"
#include "toolkit/string_resources.h"
#include "res/dialog_templates.h"
#include "res/resource.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A dialog on the category template that records every command it handles; Next is in its
// message map, commands 1 and 2 reach the default OnOK and OnCancel.
class RecordingDialog : public CDialog
{
public:
    RecordingDialog()
        : CDialog(IDD_CATEGORYNAME)
    {
    }

    std::vector<int> commands;

protected:
    MessageMap GetMessageMap() const override
    {
        static const MessageMapEntry kMessageMap[] = {CommandEntry(IDC_NEXT, &RecordingDialog::OnNext)};
        return kMessageMap;
    }
    // Logs and then defers to the base, so the dialog still ends with IDOK as DoModal's result.
    void OnOK() override
    {
        commands.push_back(IDOK);
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        commands.push_back(IDCANCEL);
        CDialog::OnCancel();
    }

private:
    // Does not end the dialog, which is why the cases pressing Next finish with Escape or a click
    // on Cancel.
    void OnNext() { commands.push_back(IDC_NEXT); }
};

// act runs on the shown window; commands is the log expected in order and result what DoModal must
// return.
struct KeyCase
{
    const char* name;
    std::function<void(QWidget*)> act;
    std::vector<int> commands;
    int result;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

void FocusControl(QWidget* window, int id)
{
    user::Control(window, id)->setFocus(Qt::TabFocusReason);
}

class DialogKeysTest : public testing::TestWithParam<KeyCase>
{
};

TEST_P(DialogKeysTest, KeysAndFrameGiveCommands)
{
    const KeyCase& c = GetParam();
    RecordingDialog dialog;
    ModalDriver driver;
    // The driver picks the window by its caption.
    driver.OnDialog("Category name", c.act);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.commands, c.commands);
}

// Enter gives command 1 unless a button has focus; then it presses that button, so on Next it logs
// IDC_NEXT and on Cancel command 2. The frame's close box also gives command 2.
INSTANTIATE_TEST_SUITE_P(
    Commands, DialogKeysTest,
    testing::Values(
        KeyCase{"EnterInEditIsCommandOne",
                [](QWidget* w) {
                    user::Type(w, IDC_NAME2, "x");
                    user::Press(w, Qt::Key_Return);
                },
                {IDOK}, IDOK},
        KeyCase{"KeypadEnterIsCommandOne", [](QWidget* w) { user::Press(w, Qt::Key_Enter, Qt::KeypadModifier); },
                {IDOK}, IDOK},
        KeyCase{"EscapeIsCommandTwo", [](QWidget* w) { user::Press(w, Qt::Key_Escape); }, {IDCANCEL}, IDCANCEL},
        KeyCase{"CloseBoxIsCommandTwo", [](QWidget* w) { w->close(); }, {IDCANCEL}, IDCANCEL},
        KeyCase{"EnterPressesTheFocusedButton",
                [](QWidget* w) {
                    FocusControl(w, IDC_NEXT);
                    user::Press(w, Qt::Key_Return);
                    user::Press(w, Qt::Key_Escape);
                },
                {IDC_NEXT, IDCANCEL}, IDCANCEL},
        KeyCase{"SpacePressesTheFocusedButton",
                [](QWidget* w) {
                    FocusControl(w, IDC_NEXT);
                    user::Press(w, Qt::Key_Space);
                    user::Press(w, Qt::Key_Escape);
                },
                {IDC_NEXT, IDCANCEL}, IDCANCEL},
        KeyCase{"EnterOnFocusedCancelIsCommandTwo",
                [](QWidget* w) {
                    FocusControl(w, IDCANCEL);
                    user::Press(w, Qt::Key_Return);
                },
                {IDCANCEL}, IDCANCEL},
        KeyCase{"AccessKeyPressesItsButton",
                [](QWidget* w) {
                    user::PressAccessKey(w, Qt::Key_N, IDC_NEXT);
                    user::Press(w, Qt::Key_Escape);
                },
                {IDC_NEXT, IDCANCEL}, IDCANCEL},
        KeyCase{"ClickIsTheButtonsCommand",
                [](QWidget* w) {
                    user::Click(w, IDC_NEXT);
                    user::Click(w, IDCANCEL);
                },
                {IDC_NEXT, IDCANCEL}, IDCANCEL}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(DialogTest, NoPushButtonIsADefaultButton)
{
    RecordingDialog dialog;
    ModalDriver driver;
    driver.OnDialog("Category name", [](QWidget* w) {
        // Every push button is checked for both the default and the auto-default flag, with its
        // text shown on failure.
        for (const QPushButton* button : w->findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
            EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        }
        w->close();
    });
    dialog.DoModal();
}

TEST(DialogTest, TabOrderIsTemplateOrderAndFocusStartsOnTheFirstStop)
{
    // The expected order is the template's own order of tab-stop controls, read from the same
    // template the dialog is built from.
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(IDD_CATEGORYNAME);
    std::vector<int> expected;
    for (const res::ControlTemplate& control : dialogTemplate->controls) {
        if (control.style & res::style::TabStop)
            expected.push_back(control.id);
    }
    RecordingDialog dialog;
    ModalDriver driver;
    driver.OnDialog("Category name", [&](QWidget* w) {
        std::vector<int> visited;
        // One Tab per stop: after n presses focus must be back on the first stop, which shows the
        // order wraps.
        for (std::size_t stop = 0; stop < expected.size(); ++stop) {
            visited.push_back(w->focusWidget()->property("controlId").toInt());
            user::Press(w, Qt::Key_Tab);
        }
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(w->focusWidget(), user::Control(w, expected.front())) << "Tab wraps round";
        w->close();
    });
    dialog.DoModal();
}

class DialogGeometryTest : public testing::TestWithParam<int>
{
};

TEST_P(DialogGeometryTest, ControlsFollowTheFontMetrics)
{
    // The application font is changed for this dialog and restored at the end so that later tests
    // see the font they started with.
    const QFont original = QApplication::font();
    QFont font = original;
    font.setPointSize(GetParam());
    QApplication::setFont(font);
    const DialogBaseUnits units = DialogBaseUnitsOf(font);
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(IDD_CATEGORYNAME);

    RecordingDialog dialog;
    ModalDriver driver;
    driver.OnDialog("Category name", [&](QWidget* w) {
        // The window and three sample controls must equal their template rectangles mapped through
        // the units of the chosen font.
        EXPECT_EQ(w->size(), MapDialogRect({0, 0, dialogTemplate->width, dialogTemplate->height}, units).size());
        for (int id : {IDC_NAME1, IDC_NAME3, IDC_NEXT}) {
            const auto control = std::ranges::find(dialogTemplate->controls, id, &res::ControlTemplate::id);
            const QRect expected = MapDialogRect({control->x, control->y, control->width, control->height}, units);
            EXPECT_EQ(user::Control(w, id)->geometry(), expected) << id;
        }
        // A label's text is never cut while the dialog has room for it, and never leaves the dialog.
        for (const QLabel* label : w->findChildren<QLabel*>()) {
            EXPECT_LE(label->geometry().right(), w->width() - 1) << label->text().toStdString();
            // A label reaching the right edge may be narrower than its text; any other must be at
            // least as wide as its size hint.
            if (label->geometry().right() < w->width() - 1) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        w->close();
    });
    dialog.DoModal();
    QApplication::setFont(original);
}

INSTANTIATE_TEST_SUITE_P(PointSizes, DialogGeometryTest, testing::Values(7, 9, 14),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Points"; });

class EndsWhileInitialising : public CDialog
{
public:
    EndsWhileInitialising()
        : CDialog(IDD_ABOUTBOX)
    {
    }

protected:
    // Ending inside initialisation must make DoModal return 7 with no window ever shown.
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EndDialog(7);
        return true;
    }
};

TEST(DialogTest, DialogEndedDuringInitialisationIsNeverShown)
{
    EndsWhileInitialising dialog;
    ModalDriver driver;
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_TRUE(driver.shownCaptions().isEmpty()) << driver.shownCaptions().join(", ").toStdString();
}

TEST(DialogTest, MissingTemplateGivesMinusOne)
{
    // IDR_HTML_CATEGORYNAME is passed as the dialog template id; with no template under it,
    // DoModal must report -1.
    CDialog dialog(IDR_HTML_CATEGORYNAME);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(DialogTest, WindowMenuHoldsMoveAndClose)
{
    RecordingDialog dialog;
    ModalDriver driver;
    QStringList entries;
    // Shift+F10 opens the window menu; the menu callback lists its entries and presses C, the
    // access key of Close, which ends the dialog as Cancel.
    driver.OnDialog("Category name", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); });
    driver.OnMenu([&](QWidget* menu) {
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        QTest::keyClick(menu, Qt::Key_C);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(entries, QStringList({"&Move", "&Close"}));
}

TEST(MessageBoxTest, ShowsTheStringWithOkAndExclamationCaptionedByTheProgram)
{
    ModalDriver driver;
    // The box must show the string with a warning icon and a single OK button, captioned
    // toolkit_tests.
    AfxMessageBox(IDS_TWO_CATEGORIES);
    const std::vector<ObservedMessage> expected = {
        {"You need at least two categories.", "toolkit_tests", QMessageBox::Warning, QMessageBox::Ok}};
    EXPECT_EQ(driver.messages(), expected);
}

} // namespace
