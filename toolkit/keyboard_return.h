#pragma once

#include <QPointer>
#include <QWidget>

// Held while a modal window runs: the window that had the keyboard when it opened gets it back
// when it ends, as the owner of a modal window does. Without a window manager, or with one that
// does not know the owner, nothing else would give it back, and its access keys and window menu
// would stay dead.
class KeyboardReturn
{
public:
    KeyboardReturn();
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> m_owner;
};
