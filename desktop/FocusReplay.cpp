// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FocusReplay.h"

#include <QAccessibleStateChangeEvent>
#include <QTimer>

namespace movira {

FocusReplay::FocusReplay(QWidget* window) : QObject(window), m_window(window)
{
    QAccessible::installActivationObserver(this);
}

FocusReplay::~FocusReplay()
{
    QAccessible::removeActivationObserver(this);
}

void FocusReplay::accessibilityActiveChanged(bool active)
{
    // Qt's bridge to the screen reader comes up after some round trips to
    // the accessibility bus, or only once a screen reader asks for it (Qt
    // 6.8), and the window can be on the screen and active before that. Qt
    // then tells the screen reader nothing of what is already so: the AT-SPI
    // bridge, coming up (QSpiAccessibleBridge::updateStatus, qtbase
    // src/gui/accessible/linux), builds its AtSpiAdaptor and registers the
    // application, and the adaptor tells of a window's activation only on
    // that window's WindowActivate event (QSpiApplicationAdaptor::eventFilter,
    // AtSpiAdaptor::windowActivated) and of the focus only on a Focus event.
    // So in Qt 6.4.2 and 6.8.2 alike; no Qt release known here tells it. The
    // screen reader learns that the program exists, but not that its window
    // is active nor which control has the focus. Measured with Qt 6.8.2, the
    // program started before any screen reader: a listener on the AT-SPI bus
    // that turned the screen reader on once the window was active heard
    // nothing of the program without this replay, and with it the window's
    // activation and the date field's focus. Qt 6.4 joins the bus at start-up
    // (AccessibilityBus.cpp), and its bridge came up before the window was
    // active in every Orca run measured; the replay is for the start-up where
    // it does not. (Orca 43 and 48, started after the program, look for the
    // active window themselves: orca_late_start passes either way.)
    //
    // Called while accessibility is being switched on: the replay runs once
    // that has returned to the event loop.
    if (active)
        QTimer::singleShot(0, this, &FocusReplay::Replay);
}

void FocusReplay::Replay()
{
    if (!m_window || !QAccessible::isActive() || !m_window->isActiveWindow())
        return;
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent activation(m_window, changed);
    QAccessible::updateAccessibility(&activation);
    if (QWidget* focused = m_window->focusWidget()) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace movira
