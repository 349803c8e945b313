// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/BoxPlacement.h"

#include "desktop/FrameExtents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace movira {

void CentreBoxOverWindow(QWidget* box, QWidget* window)
{
    if (!box || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (!window || window == box || !window->isVisible())
        return;
    QMargins frame = FrameExtents(box);
    if (frame.isNull()) {
        // A window manager that does not say (KWin through XWayland)
        // gives the box the frame it gave the window.
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        frame = {inner.left() - outer.left(), inner.top() - outer.top(),
                 outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }
    const QSize outer = box->size().grownBy(frame);
    const QRect over = window->frameGeometry();
    QPoint at(over.x() + (over.width() - outer.width()) / 2,
              over.y() + (over.height() - outer.height()) / 2);
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - outer.height())));
    }
    box->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), box->size()));
}

} // namespace movira
