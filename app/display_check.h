#pragma once

#include <QString>

#include <optional>

struct xcb_connection_t;

// Looks for a display before Qt does, since Qt would abort without one. A platform named in
// QT_QPA_PLATFORM other than X11 and Wayland, such as offscreen or vnc, needs no display of the
// system's and is taken as it is. The check's own X11 connection stays open while the object
// lives: were it the last client to leave, a fresh X server would reset and refuse the
// connection Qt opens next.
class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Why no window can be shown, in words for the person who started the program, or nothing.
    const std::optional<QString>& Missing() const;

private:
    xcb_connection_t* m_connection = nullptr;
    std::optional<QString> m_missing;
};
