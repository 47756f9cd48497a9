/*
 * Three modal choosers, each parented to the active modal widget and each holding a KeyboardReturn
 * so the window that had the keyboard gets it back afterwards. Each gives the first selected path
 * on acceptance and an empty text on any other ending.
 */
#include "file_dialogs.h"

#include "folder_dialog.h"
#include "keyboard_return.h"
#include "save_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter,
                        const PathRefusal& refuse)
{
    const KeyboardReturn keyboardReturn;
    SaveFileDialog dialog(QApplication::activeModalWidget(), caption, suggested, filter, refuse);
    // value(0) gives an empty text if an accepted dialog somehow selected nothing.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString AskOpenFileName(const QString& caption, const QString& start, const QString& filter)
{
    const KeyboardReturn keyboardReturn;
    QFileDialog dialog(QApplication::activeModalWidget(), caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile makes the dialog accept only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString AskFolder(const QString& caption, const QString& start, const FolderConfirmation& confirm)
{
    const KeyboardReturn keyboardReturn;
    FolderDialog dialog(QApplication::activeModalWidget(), caption, start, confirm);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
