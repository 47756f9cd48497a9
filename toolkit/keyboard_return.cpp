/*
 * Records the active window when constructed and reactivates it on destruction, if it still exists
 * and is visible.
 */
#include "keyboard_return.h"

#include <QApplication>

KeyboardReturn::KeyboardReturn()
    : m_owner(QApplication::activeWindow())
{
}

KeyboardReturn::~KeyboardReturn()
{
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}
