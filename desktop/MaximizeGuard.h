// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps a fixed-size window at its own size where the desktop maximizes it
// anyway (Weston's Super+Shift+M, the maximize button of the title bar Qt
// draws itself on Wayland), without the protocol error by which Qt before
// 6.7 loses its connection to such a desktop.

#include <QObject>

class QEvent;
class QWidget;

namespace movira {

class MaximizeGuard : public QObject {
public:
    // Watches window, which owns the guard, from before its first showing.
    explicit MaximizeGuard(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_sizeLimitChecked = false; // the first paint: who draws the title bar is known
};

} // namespace movira
