/*
 * Checks that the folder holds a published page, then lets ExportPage write it; the paths pass
 * through QFile::encodeName so the std::string API gets the file system's bytes.
 */
#include "export_command.h"

#include "app/command_line.h"
#include "app/start_errors.h"
#include "publish/page_export.h"
#include "serve/emulated_page.h"

#include <QFile>

int RunExportPage(const StartOptions& options)
{
    if (!CheckPublishedFolder(options.folder))
        return 1;
    const auto problem = ExportPage(QFile::encodeName(options.folder).toStdString(), QFile::encodeName(options.file).toStdString(),
                                    EmulationScript().toStdString());
    if (!problem)
        return 0;
    PrintStartError(QString::fromStdString(*problem));
    return 1;
}
