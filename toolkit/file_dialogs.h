#pragma once

#include <QString>

#include <functional>

// Why a chosen path cannot be taken, in words for the person; an empty text takes it.
using PathRefusal = std::function<QString(const QString& path)>;
// Whether the person wants the chosen folder after all; false leaves the chooser open.
using FolderConfirmation = std::function<bool(const QString& folder)>;

// Asks where to save a file, in a modal dialog over the active window that starts at suggested
// (a folder and a file name); gives the chosen path, or an empty text when the person cancels.
// A name that refuse turns down is named in a message box, and the dialog stays open.
QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter,
                        const PathRefusal& refuse = {});

// Asks which existing file to open, in a modal dialog over the active window that starts in the
// folder start; gives the chosen path, or an empty text when the person cancels.
QString AskOpenFileName(const QString& caption, const QString& start, const QString& filter);

// Asks for a folder in a modal dialog over the active window, if any, that starts at start; gives
// the chosen folder, or an empty text when the person cancels. A folder can be made there, with
// the New Folder button or by typing a name that does not exist yet. confirm is asked about the
// folder before the dialog closes with it.
QString AskFolder(const QString& caption, const QString& start, const FolderConfirmation& confirm = {});
