#include "view_command.h"

#include "app/command_line.h"
#include "app/stop_signals.h"
#include "res/resource.h"
#include "serve/page_server.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

void PrintError(const QString& message)
{
    std::fprintf(stderr, "tabloom: %s\n", qPrintable(message));
}

// Whether the folder holds a page; if not, says why.
bool CheckFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString path = info.absoluteFilePath();
    if (!info.exists())
        PrintError(CommandLineText(IDS_CLI_NO_FOLDER, {path}));
    else if (!info.isDir())
        PrintError(CommandLineText(IDS_CLI_NOT_A_FOLDER, {path}));
    else if (!PageServer::HasPage(folder))
        PrintError(CommandLineText(IDS_CLI_NO_PAGE, {path}));
    else
        return true;
    return false;
}

// Qt can open a browser only through a display; without one, a GUI application cannot even start.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int RunView(int argc, char* argv[], const StartOptions& options)
{
    if (!CheckFolder(options.folder))
        return 1;
    const bool canOpenBrowser = options.openBrowser && HasDisplay();
    const std::unique_ptr<QCoreApplication> application =
        canOpenBrowser ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    StopSignals stopSignals;

    PageServer server(QFileInfo(options.folder).absoluteFilePath());
    if (!server.Listen(options.port)) {
        PrintError(CommandLineText(IDS_CLI_NOT_SERVED, {QString::number(options.port), server.ErrorString()}));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.PageUrl().toString()));
    std::fflush(stdout);

    if (options.openBrowser && !canOpenBrowser)
        PrintError(CommandLineText(IDS_CLI_NO_DISPLAY));
    else if (canOpenBrowser && !QDesktopServices::openUrl(server.PageUrl()))
        PrintError(CommandLineText(IDS_CLI_BROWSER_FAILED));
    return application->exec();
}
