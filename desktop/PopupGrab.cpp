// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/PopupGrab.h"

#include <QGuiApplication>

namespace movira {

// A popup that grabs (Qt::Popup) becomes an xdg_popup grab on Wayland, which
// the compositor accepts only with the serial of the latest input event.
// Weston counts key releases too: when Alt or the arrow of Alt+Down is let go
// before the request arrives, it takes the drop-down down again at once.
bool PopupMayGrab()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace movira
