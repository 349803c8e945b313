// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FocusReplay.h"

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
