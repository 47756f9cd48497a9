#pragma once

#include <QString>

// Asks where to save a file, in a modal dialog over the active window that starts at suggested
// (a folder and a file name); gives the chosen path, or an empty text when the person cancels.
QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter);

// Asks for a folder in a modal dialog over the active window, if any, that starts at start; gives
// the chosen folder, or an empty text when the person cancels.
QString AskFolder(const QString& caption, const QString& start);
