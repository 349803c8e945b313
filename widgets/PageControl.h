// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tab control of a window whose pages are TPages. It is the one place
// that moves between pages:
// - a page is built the first time it comes into view (the first one when
//   it is added);
// - the focus, when it was on the page going out of view, goes straight to
//   the first stop of the page coming into view, as Tab would take it there
//   (a line edit's text selected), and no control in between is entered;
// - one Tab cycle runs through the tab strip, the stops of the pages built
//   so far and the window's own stops after them; Ctrl+Tab on any page
//   shows the next page, also from a list that would take it as a letter;
// - the hint relay: a control that carries a hint is entered when the focus
//   reaches it from another control of the window and left when the focus
//   moves on to another one; the focus going to a drop-down, a box or
//   another program, and coming back, enters and leaves nothing.

#include <QPointer>
#include <QTabWidget>

#include <vector>

namespace movira {

class TPage;

// The hint of a control (shown while it has the focus), kept as a property.
void SetHint(QWidget* control, const QString& hint);
QString Hint(const QObject* control);

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    ~TPageControl() override;

    void AddPage(TPage* page, const QString& caption);
    TPage* CurrentPage() const;

    // The window's stops after the pages' in the Tab cycle.
    void SetStopsAfterPages(std::vector<QWidget*> stops);

signals:
    void controlEntered(QWidget* control);
    void controlLeft(QWidget* control);
    // A page has shown a result for screen readers to speak.
    void resultShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // From the tab strip, before the page stack changes: connected ahead of
    // QTabWidget's own switch, so the page going out of view is still shown.
    void PageAboutToChange();
    void PageChanged();
    void FocusMoved(QWidget* now);
    void ThreadTabStops();
    TPage* PageOf(const QWidget* control) const;

    std::vector<TPage*> m_pages; // in the order of their tabs
    std::vector<QWidget*> m_stopsAfterPages;
    // The control whose entry was relayed last and whose leaving not yet.
    QPointer<QWidget> m_entered;
    bool m_focusToNewPage = false;
    bool m_shown = false;
};

} // namespace movira
