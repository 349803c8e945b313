// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A page of a tab control whose controls are built the first time it comes
// into view, so that a window starts with only the page it shows.

#include <QWidget>

#include <functional>

namespace movira {

class TLazyPage : public QWidget {
    Q_OBJECT
public:
    explicit TLazyPage(QWidget* parent = nullptr);

    // What builds the page's controls. It runs once: just before the page is
    // first shown, or at the first EnsureBuilt(), whichever comes first.
    void SetBuilder(std::function<void()> build);
    void EnsureBuilt();
    bool IsBuilt() const { return m_built; }

    // The controls are built before the page becomes visible, so that they
    // are shown with it as if they had always been there.
    void setVisible(bool visible) override;

private:
    std::function<void()> m_build;
    bool m_built = false;
};

} // namespace movira
