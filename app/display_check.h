#pragma once

#include <QString>

#include <optional>

// Why no window can be shown on this machine, in words for the person who started the program,
// or nothing when one can. A platform named in QT_QPA_PLATFORM other than X11 and Wayland, such as
// offscreen or vnc, needs no display of the system's and is taken as it is.
std::optional<QString> MissingDisplay();
