/*
 * Checks, before a command does any work, that its folder exists and is a folder, and where needed
 * that it holds a published page. Each refusal is printed to standard error after the program's
 * name.
 */
#include "start_errors.h"

#include "app/command_line.h"
#include "res/resource.h"
#include "toolkit/string_resources.h"
#include "serve/page_server.h"

#include <QFileInfo>

#include <cstdio>

void PrintStartError(const QString& message)
{
    std::fprintf(stderr, "tabloom: %s\n", qPrintable(message));
}

bool CheckFolderArgument(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const QString path = info.absoluteFilePath();
    // A name that exists but is no folder is told apart from one that is missing; both messages
    // show the absolute path.
    PrintStartError(LoadString(info.exists() ? IDS_CLI_NOT_A_FOLDER : IDS_CLI_NO_FOLDER, {path}));
    return false;
}

bool CheckPublishedFolder(const QString& folder)
{
    if (!CheckFolderArgument(folder))
        return false;
    if (PageServer::HasPage(folder))
        return true;
    PrintStartError(LoadString(IDS_CLI_NO_PAGE, {QFileInfo(folder).absoluteFilePath()}));
    return false;
}
