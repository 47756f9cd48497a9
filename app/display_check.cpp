/*
 * Decides, before Qt opens anything, whether a window can be shown. It goes by QT_QPA_PLATFORM,
 * WAYLAND_DISPLAY and DISPLAY, and for X11 by really connecting.
 */
#include "display_check.h"

#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QString Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

} // namespace

DisplayCheck::DisplayCheck()
{
    const QString platform = Environment("QT_QPA_PLATFORM");
    const bool wantsX11 = platform.isEmpty() || platform.startsWith(QLatin1String("xcb"));
    if (!wantsX11 && !platform.startsWith(QLatin1String("wayland")))
        return;
    // No platform is named but a Wayland session is set, so Qt is left to choose and nothing is
    // checked.
    if (platform.isEmpty() && !Environment("WAYLAND_DISPLAY").isEmpty())
        return;
    const QString display = Environment("DISPLAY");
    if (display.isEmpty() && (wantsX11 || Environment("WAYLAND_DISPLAY").isEmpty())) {
        m_missing = LoadString(IDS_NO_DISPLAY_SET);
        return;
    }
    if (!wantsX11)
        return;
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect gives a connection object even when it fails, so the error is asked for; the
    // destructor still disconnects it.
    if (xcb_connection_has_error(m_connection) != 0)
        m_missing = LoadString(IDS_NO_DISPLAY_REACHED, {display});
}

DisplayCheck::~DisplayCheck()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

const std::optional<QString>& DisplayCheck::Missing() const
{
    return m_missing;
}
