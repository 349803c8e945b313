// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells a screen reader that comes late where a window's focus already is:
// when Qt's accessibility bridge comes up while the window is already active,
// the window's activation and its focused control are reported once more,
// which Qt does not do itself (FocusReplay.cpp names the Qt code, and what
// was measured).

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
