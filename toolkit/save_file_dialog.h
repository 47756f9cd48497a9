#pragma once

#include "file_dialogs.h"

#include <QFileDialog>

// Qt's own save dialog, which asks before replacing a file, with a last word of the program's:
// a name it refuses is named in a message box and the dialog stays open for another.
class SaveFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    SaveFileDialog(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                   PathRefusal refuse);

    void accept() override;

private:
    PathRefusal m_refuse;
};
