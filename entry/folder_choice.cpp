/*
 * Lets a person pick the folder a table is written to, asking through ConfirmTableFolder before a
 * folder that holds other files is taken, and gives the default folder to start from.
 */
#include "folder_choice.h"

#include "publish/table_folder.h"
#include "res/resource.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/string_resources.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

bool ConfirmTableFolder(const QString& folder)
{
    if (!HoldsOtherFiles(QFile::encodeName(folder).toStdString()))
        return true;
    const QString question = LoadString(IDS_FOLDER_HOLDS_OTHER_FILES, {QDir::toNativeSeparators(folder)});
    // The first button, Write here, is index 0; any other answer refuses the folder.
    return AskQuestion(question, {LoadString(IDS_WRITE_HERE), LoadString(IDS_CHOOSE_ANOTHER)}) == 0;
}

} // namespace

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty Documents location, or one that does not exist, falls back to home.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString ChooseTableFolder(const QString& caption, const QString& start)
{
    return AskFolder(caption, start, ConfirmTableFolder);
}
