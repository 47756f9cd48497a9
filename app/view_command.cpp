/*
 * Checks the folder, builds a Qt application, starts the page server on the requested port, prints
 * the page's address, tries the browser, then runs the event loop; the server is built after the
 * application, and the address is printed only once Listen succeeds.
 */
#include "view_command.h"

#include "app/command_line.h"
#include "app/start_errors.h"
#include "app/stop_signals.h"
#include "res/resource.h"
#include "toolkit/string_resources.h"
#include "serve/page_server.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Qt can open a browser only through a display; without one, a GUI application cannot even start.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int RunView(int argc, char* argv[], const StartOptions& options)
{
    if (!CheckPublishedFolder(options.folder))
        return 1;
    const bool canOpenBrowser = options.openBrowser && HasDisplay();
    // A GUI application only when a browser will open, since without a display one cannot start.
    const std::unique_ptr<QCoreApplication> application =
        canOpenBrowser ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    StopSignals stopSignals;

    PageServer server(QFileInfo(options.folder).absoluteFilePath());
    if (!server.Listen(options.port)) {
        PrintStartError(LoadString(IDS_CLI_NOT_SERVED, {QString::number(options.port), server.ErrorString()}));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.PageUrl().toString()));
    // Flushed now, since stdout to a pipe is buffered and exec does not return soon.
    std::fflush(stdout);

    // Browser failures are only reported; the page is still served.
    if (options.openBrowser && !canOpenBrowser)
        PrintStartError(LoadString(IDS_CLI_NO_DISPLAY));
    else if (canOpenBrowser && !QDesktopServices::openUrl(server.PageUrl()))
        PrintStartError(LoadString(IDS_CLI_BROWSER_FAILED));
    return application->exec();
}
