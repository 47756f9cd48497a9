#include "file_dialogs.h"

#include "keyboard_return.h"

#include <QApplication>
#include <QFileDialog>

QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    const KeyboardReturn keyboardReturn;
    return QFileDialog::getSaveFileName(QApplication::activeModalWidget(), caption, suggested, filter);
}

QString AskFolder(const QString& caption, const QString& start)
{
    const KeyboardReturn keyboardReturn;
    return QFileDialog::getExistingDirectory(QApplication::activeModalWidget(), caption, start);
}
