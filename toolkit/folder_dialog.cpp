/*
 * accept stands between Choose and closing: it ignores an empty selection, makes a folder that
 * does not exist, and asks m_confirm, and only after all three does the dialog close. Any refusal
 * along the way leaves it open.
 */
#include "folder_dialog.h"

#include "string_resources.h"
#include "res/resource.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

FolderDialog::FolderDialog(QWidget* parent, const QString& caption, const QString& start, FolderConfirmation confirm)
    : QFileDialog(parent, caption, start)
    , m_confirm(std::move(confirm))
{
    setFileMode(QFileDialog::Directory);
    // Qt's own dialog is used, since the accept override is reached only through it.
    setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void FolderDialog::accept()
{
    const QString chosen = selectedFiles().value(0);
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(chosen) && !MakeFolder(chosen))
        return;
    // Confirmation is asked only for a directory. A chosen path that exists but is not a directory
    // skips m_confirm and closes the dialog.
    if (m_confirm && QFileInfo(chosen).isDir() && !m_confirm(chosen))
        return;
    QFileDialog::accept();
}

// Makes the folder and any missing folders above it; a failure is named with the system's reason.
bool FolderDialog::MakeFolder(const QString& folder)
{
    std::error_code error;
    // encodeName gives the path in the file system's local encoding; the error code keeps a
    // failure from throwing.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (!error)
        return true;
    AfxMessageBox(LoadString(IDS_FOLDER_NOT_MADE, {QDir::toNativeSeparators(folder), QString::fromStdString(error.message())}));
    return false;
}
