/*
 * Drives a dialog's controls as a user would, through QTest mouse and key events, and reads back
 * what the controls show. Every helper finds its control by id through Control, which goes through
 * FindControl. Type and Paste replace the whole content of an edit, because each one clicks the
 * edit and selects all with Ctrl+A before it enters anything. The reading helpers ask the list's
 * model and header directly rather than looking at the screen.
 */
#include "user_actions.h"

#include "toolkit/control_factory.h"
#include "toolkit/report_list_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QPointer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace user {

// EXPECT_NE records a failure that does not stop the test, so a missing id still returns null to
// the caller.
QWidget* Control(QWidget* window, int id)
{
    QWidget* control = FindControl(window, id);
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

// qobject_cast gives null when the control is missing or is not a QLineEdit.
QLineEdit* Edit(QWidget* window, int id)
{
    return qobject_cast<QLineEdit*>(Control(window, id));
}

ReportListView* List(QWidget* window, int id)
{
    return qobject_cast<ReportListView*>(Control(window, id));
}

// The click gives the edit focus and Ctrl+A selects its content, so the first character typed
// replaces it. An empty text has nothing to type over the selection, so Delete clears it instead.
void Type(QWidget* window, int id, const QString& text)
{
    QLineEdit* edit = Edit(window, id);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    // Characters outside ASCII have no key of their own; they arrive as the text of a key event,
    // as an input method delivers them.
    for (qsizetype index = 0; index < text.size(); ++index) {
        // A high surrogate followed by another unit is sent together with its partner as one
        // character. For example, a character above U+FFFF takes two UTF-16 units and goes out in
        // one key event, not as two halves.
        const qsizetype length = text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(index, length);
        // Only code units below 0x80 go through keyClicks, which maps each one to a key.
        // Everything else is sent as event text with Qt::Key_unknown.
        if (character.at(0).unicode() < 0x80)
            QTest::keyClicks(edit, character);
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
        // Together with the loop's ++index, this moves past the whole character: 1 unit for most
        // characters, 2 for a surrogate pair.
        index += length - 1;
    }
}

void Paste(QWidget* window, int id, const QString& text)
{
    QLineEdit* edit = Edit(window, id);
    // The clipboard is filled before the edit is clicked, so Ctrl+V pastes exactly this text.
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void Click(QWidget* window, int id)
{
    QTest::mouseClick(Control(window, id), Qt::LeftButton);
}

void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // When nothing in the window has focus, the key goes to the window itself.
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused ? focused : window, key, modifiers);
}

void ClickRow(QWidget* window, int listId, int row, Qt::KeyboardModifiers modifiers)
{
    ReportListView* list = List(window, listId);
    // visualRect returns the rectangle in viewport coordinates, which is why the click below goes
    // to the viewport. It uses the first column's cell of the row, and the modifiers let a test
    // extend or toggle the selection.
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
}

void RightClick(QWidget* window)
{
    // A point of the dialog's own background, clear of every control.
    // Through the window, as the window system delivers it, so that Qt turns it into a
    // context-menu request.
    const QPoint background(2, window->height() - 2);
    // The point lies 2 pixels in from the left and bottom edges, in window coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, background);
}

void PressAccessKey(QWidget* window, Qt::Key key, int buttonId)
{
    // A QPointer is used because the button press may close the dialog and delete the button. The
    // wait then ends as soon as the button is gone.
    const QPointer<QAbstractButton> button = qobject_cast<QAbstractButton*>(Control(window, buttonId));
    Press(window, key, Qt::AltModifier);
    // qWaitFor gives up after its default timeout and returns false, and that fails the
    // expectation.
    EXPECT_TRUE(QTest::qWaitFor([&button] { return !button || !button->isDown(); }));
}

QString Text(QWidget* window, int id)
{
    QLineEdit* edit = Edit(window, id);
    // With no such edit, the result is an empty QString.
    return edit ? edit->text() : QString();
}

QString Heading(QWidget* window, int listId, int position)
{
    // This reads the model's horizontal header text for the section, whether or not the column is
    // hidden.
    return List(window, listId)->model()->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool ColumnShown(QWidget* window, int listId, int position)
{
    return !List(window, listId)->header()->isSectionHidden(position);
}

QString Cell(QWidget* window, int listId, int row, int position)
{
    ReportListView* list = List(window, listId);
    // data() without a role reads Qt::DisplayRole.
    return list->model()->data(list->model()->index(row, position)).toString();
}

int RowCount(QWidget* window, int listId)
{
    return List(window, listId)->model()->rowCount();
}

} // namespace user
