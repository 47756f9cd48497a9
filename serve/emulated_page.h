#pragma once

#include <QByteArray>

// The name under which the legacy-browser emulation is served beside the published files.
inline constexpr char kEmulationScriptName[] = "legacy-emulation.js";

// The emulation's script, as compiled into the program.
QByteArray EmulationScript();

// The element that loads the emulation into the page.
inline constexpr char kEmulationElement[] = "<script src=\"legacy-emulation.js\"></script>";

// The page with the emulation's element inserted once, before the first thing that can run a
// script: the first SCRIPT or BODY start tag (BODY carries the onload handler and the elements
// with event handlers), or the very start when the page has neither. Every other byte is kept.
QByteArray InsertEmulationElement(const QByteArray& page);
