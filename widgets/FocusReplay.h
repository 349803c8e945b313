// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells a screen reader that comes late where a window's focus already is.
//
// Qt's bridge to the screen reader comes up after some round trips to the
// accessibility bus, and a window that starts fast can be on the screen and
// active before that: the screen reader then learns that the program exists,
// but not that its window is active nor which control has the focus, and
// says nothing until the user moves. When the bridge comes up while the
// window is already active, the activation and the focus are reported once
// more, on the event loop's next pass (a 0 ms timer): Qt tells the observer
// in the middle of switching accessibility on, and the report waits until
// that call has returned. Nothing waits for the screen reader itself.

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace movira {

class FocusReplay : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // window: the top-level widget; the replay lives as its child.
    explicit FocusReplay(QWidget* window);
    ~FocusReplay() override;

    void accessibilityActiveChanged(bool active) override;

    // Reports the window active and its focused control focused, when the
    // window is active and accessibility is on.
    void Replay();

private:
    QPointer<QWidget> m_window;
};

} // namespace movira
