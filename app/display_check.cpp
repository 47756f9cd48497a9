#include "display_check.h"

#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

QString Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

bool CanReachX11Display()
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
    return connection && xcb_connection_has_error(connection.get()) == 0;
}

} // namespace

std::optional<QString> MissingDisplay()
{
    const QString platform = Environment("QT_QPA_PLATFORM");
    const bool wantsX11 = platform.isEmpty() || platform.startsWith(QLatin1String("xcb"));
    if (!wantsX11 && !platform.startsWith(QLatin1String("wayland")))
        return std::nullopt;
    if (platform.isEmpty() && !Environment("WAYLAND_DISPLAY").isEmpty())
        return std::nullopt;
    const QString display = Environment("DISPLAY");
    if (display.isEmpty() && (wantsX11 || Environment("WAYLAND_DISPLAY").isEmpty()))
        return LoadString(IDS_NO_DISPLAY_SET);
    if (wantsX11 && !CanReachX11Display())
        return LoadString(IDS_NO_DISPLAY_REACHED, {display});
    return std::nullopt;
}
