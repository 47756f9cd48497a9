/*
 * Clicks the button as soon as its access key is pressed, unless the key is ambiguous; a disabled
 * button swallows it.
 */
#include "push_button.h"

#include <QShortcutEvent>

bool PushButton::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return QPushButton::event(event);
    if (isEnabled())
        click();
    return true;
}
