// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/MaximizeGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

namespace movira {

MaximizeGuard::MaximizeGuard(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool MaximizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Paint && !m_sizeLimitChecked) {
        m_sizeLimitChecked = true;
        // Where Qt draws the title bar itself, on Wayland (Weston, GNOME),
        // known once the window is first drawn, the desktop may maximize the
        // window whatever its size limits. Qt before 6.7 then keeps the
        // fixed size against the maximized size the desktop has set, and
        // Weston ends the connection with a protocol error (QTBUG-120035,
        // fixed in Qt 6.7). With no upper limit, that Qt takes the desktop's
        // size until the window is given its own back (below). Qt 6.7
        // and later take the desktop's size with the limit in place, which
        // stays and tells the desktop that the window does not grow.
        // Desktops that draw the title bar (KWin) keep the limit, by which
        // they offer no maximizing, and so does GNOME with Qt's GNOME-style
        // title bar of Qt 6.8; there the limit also keeps the edges of Qt's
        // own title bar from resizing the window.
        static const bool maximizeBreaksFixedSize = QLibraryInfo::version() < QVersionNumber(6, 7);
        if (maximizeBreaksFixedSize
            && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            && m_window->windowHandle() && !m_window->windowHandle()->frameMargins().isNull())
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The window has one size: a desktop that maximizes it anyway gets it
    // back at once.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (m_window->windowState() & enlarged)) {
        QWidget* const window = m_window;
        const auto restore = [window, enlarged] {
            window->setWindowState(window->windowState() & ~enlarged);
        };
        QMetaObject::invokeMethod(window, restore, Qt::QueuedConnection);
    }
    return false;
}

} // namespace movira
