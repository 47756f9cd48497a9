#pragma once

#include "file_dialogs.h"

#include <QFileDialog>

// Qt's own folder chooser, with its New Folder button, that also takes the name of a folder not
// made yet: Choose makes it, rather than answering that it was not found. The program confirms
// the folder before the chooser closes with it.
class FolderDialog : public QFileDialog
{
    Q_OBJECT

public:
    FolderDialog(QWidget* parent, const QString& caption, const QString& start, FolderConfirmation confirm);

    void accept() override;

private:
    bool MakeFolder(const QString& folder);

    FolderConfirmation m_confirm;
};
