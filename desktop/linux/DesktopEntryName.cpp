// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopEntryName.h"

#include "desktop/linux/X11Atom.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace movira {

void NameDesktopEntry(QWidget* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (name.isEmpty() || !connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t text = X11Atom(connection, "UTF8_STRING");
    // KWin's name for it, and GTK's, which GNOME's window tracker reads.
    for (const char* property : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        const xcb_atom_t atom = X11Atom(connection, property);
        if (atom != XCB_ATOM_NONE && text != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, text, 8,
                                static_cast<uint32_t>(name.size()), name.constData());
    }
    xcb_flush(connection);
}

} // namespace movira
