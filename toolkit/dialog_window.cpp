#include "dialog_window.h"

#include "dialog.h"
#include "res/resource.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

DialogWindow::DialogWindow(CDialog& dialog)
    : m_dialog(dialog)
{
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::ALT | Qt::Key_Space)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &DialogWindow::OpenWindowMenuFromKeyboard);
    }
}

void DialogWindow::reject()
{
    m_dialog.SendMessage(Message::Command, IDCANCEL);
}

void DialogWindow::SetGrowingControl(QWidget* control)
{
    m_growingControl = control;
    m_growingControlSize = control->size();
    m_openingSize = size();
}

void DialogWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_growingControl)
        m_growingControl->resize(m_growingControlSize + (size() - m_openingSize));
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu) {
        OpenContextMenuFromKeyboard();
        return;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
        button->click();
    else
        m_dialog.SendMessage(Message::Command, IDOK);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    m_dialog.TrackSystemMenu(event->globalPos());
}

void DialogWindow::OpenWindowMenuFromKeyboard()
{
    m_dialog.TrackSystemMenu(mapToGlobal(QPoint(0, 0)));
}

// Some window systems turn the Menu key into a context-menu request themselves, and then a field's
// menu has taken the key before it gets here; where none does, the window asks the focused control
// in their place. A control without a menu of its own passes the request on to the window.
void DialogWindow::OpenContextMenuFromKeyboard()
{
    QWidget* target = focusWidget() ? focusWidget() : this;
    const QPoint position = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, position, target->mapToGlobal(position));
    QCoreApplication::sendEvent(target, &request);
}
