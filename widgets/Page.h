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
    // Who brought a result about: the user, who asked for it (Enter, a
    // button, a day picked), or the page, which computes again by itself
    // when its field is left.
    enum class Asked { ByUser, ByPage };

    // Creates the controls and runs what the page does once they exist.
    virtual void Build() = 0;
    void SetTabStops(std::vector<QWidget*> stops);
    // Emits resultShown(text) for a result the page has just shown: always
    // when the user asked for it, and when the page computed it by itself
    // only if it differs from the result told last, so that a result
    // computed again unchanged is not spoken a second time.
    void TellResult(const QString& text, Asked asked);

private:
    std::vector<QWidget*> m_tabStops;
    QString m_toldResult;
    bool m_built = false;
};

} // namespace movira
