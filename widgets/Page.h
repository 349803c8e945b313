// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A page of a TPageControl. Its controls are built the first time it comes
// into view, so that a window starts with only the page it shows; the page
// owns them, and tells the page control only what it needs to move the
// focus: its Tab stops, and when a control of its own has been left.

#include <QWidget>

#include <vector>

namespace movira {

class TPage : public QWidget {
    Q_OBJECT
public:
    explicit TPage(QWidget* parent = nullptr);

    // Builds the controls now, unless they have been built already.
    void EnsureBuilt();
    bool IsBuilt() const { return m_built; }

    // The page's Tab stops in their order; empty until it is built.
    const std::vector<QWidget*>& TabStops() const { return m_tabStops; }
    // The control that takes the focus when the page comes into view (the
    // page is built first): its first stop, or the page itself when it has
    // none.
    QWidget* FirstStop();

    // The focus has moved from control, one of this page's, to another
    // control of the window.
    virtual void ControlLeft(QWidget* control);

    // The controls are built before the page becomes visible, so that they
    // are shown with it as if they had always been there.
    void setVisible(bool visible) override;

signals:
    // A result has just been shown; screen readers speak it while the
    // focus stays where it is.
    void resultShown(const QString& text);
    // The controls exist now.
    void built();

protected:
    // Creates the controls and runs what the page does once they exist.
    virtual void Build() = 0;
    void SetTabStops(std::vector<QWidget*> stops);

private:
    std::vector<QWidget*> m_tabStops;
    bool m_built = false;
};

} // namespace movira
