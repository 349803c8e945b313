// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PageControl.h"

#include "widgets/Handlers.h"
#include "widgets/Page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <utility>

namespace movira {

namespace {
constexpr char kHintProperty[] = "movira_hint";
} // namespace

void SetHint(QWidget* control, const QString& hint)
{
    control->setProperty(kHintProperty, hint);
}

QString Hint(const QObject* control)
{
    return control ? control->property(kHintProperty).toString() : QString();
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // A tab strip like QTabWidget's own, whose change of page is seen here
    // before QTabWidget switches the stack of pages: its slot is connected
    // when the strip is set, after this one.
    auto* strip = new QTabBar(this);
    strip->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    strip->setDrawBase(false);
    connect(strip, &QTabBar::currentChanged, this, &TPageControl::PageAboutToChange);
    setTabBar(strip);
    connect(this, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

TPageControl::~TPageControl()
{
    // The focus moves while the controls go; nothing is entered or left then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TPageControl::AddPage(TPage* page, const QString& caption)
{
    // Known before it is added: adding the first page shows it, which builds
    // it, before the tab strip has its tab.
    m_pages.push_back(page);
    connect(page, &TPage::built, this, [this] { ThreadTabStops(); });
    connect(page, &TPage::resultShown, this, &TPageControl::resultShown);
    addTab(page, caption);
    // The page on view is built with the window.
    if (page == currentWidget())
        RunGuarded([page] { page->EnsureBuilt(); });
}

TPage* TPageControl::CurrentPage() const
{
    return qobject_cast<TPage*>(currentWidget());
}

void TPageControl::SetStopsAfterPages(std::vector<QWidget*> stops)
{
    m_stopsAfterPages = std::move(stops);
    ThreadTabStops();
}

void TPageControl::PageAboutToChange()
{
    // With the focus on the page going out of view, Qt would hand it to the
    // next control of the window while that page hides, and then to the
    // control last used on the new page. It leaves the old page here
    // instead, for the new page's first stop once that page is shown.
    QWidget* const focused = window()->focusWidget();
    QWidget* const shown = currentWidget();
    if (!focused || !shown || !shown->isAncestorOf(focused))
        return;
    m_focusToNewPage = true;
    focused->clearFocus();
}

void TPageControl::PageChanged()
{
    TPage* const page = CurrentPage();
    if (!page || !std::exchange(m_focusToNewPage, false))
        return;
    QWidget* const stop = page->FirstStop();
    stop->setFocus(Qt::TabFocusReason);
    // A click on a tab of a window that is not active yet (KWin on Wayland
    // activates the window only after the click has been handled): the stop
    // gets the focus later, with the window's activation, which selects
    // nothing. A plain text field is prepared as Tab prepares it.
    auto* const field = qobject_cast<QLineEdit*>(stop);
    if (field && !window()->isActiveWindow() && field->metaObject() == &QLineEdit::staticMetaObject)
        field->selectAll();
}

void TPageControl::FocusMoved(QWidget* now)
{
    // Only a move to a widget of this window counts: the focus going to a
    // control's own drop-down list or calendar (a window of its own), to a
    // box, or to another program leaves no control, and coming back from
    // there enters none.
    QWidget* const frame = window();
    if (!now || now->window() != frame)
        return;
    QWidget* control = now;
    while (control != frame && !control->property(kHintProperty).isValid())
        control = control->parentWidget();
    if (control == frame)
        control = nullptr; // the tab strip, a page or a calendar: no hint
    if (control == m_entered)
        return;
    const QPointer<QWidget> left = std::exchange(m_entered, control);
    if (left) {
        emit controlLeft(left);
        if (TPage* const page = PageOf(left))
            RunGuarded([&] { page->ControlLeft(left); });
    }
    if (control)
        emit controlEntered(control);
}

void TPageControl::ThreadTabStops()
{
    // One Tab cycle: tab strip, the stops of the pages built so far, the
    // window's stops after them. Qt skips the controls of hidden pages.
    std::vector<QWidget*> chain{tabBar()};
    for (TPage* page : m_pages) {
        for (QWidget* stop : page->TabStops()) {
            chain.push_back(stop);
            // The page keys (installing a filter again keeps it once).
            stop->installEventFilter(this);
        }
    }
    chain.insert(chain.end(), m_stopsAfterPages.begin(), m_stopsAfterPages.end());
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Enter and keypad Enter click the push button that has the focus. Qt's
    // push buttons take Enter only as auto-default buttons, which they are by
    // themselves only inside a dialog; outside one an auto-default button
    // never becomes the window's default, so Enter elsewhere does nothing.
    for (QWidget* stop : chain) {
        if (auto* button = qobject_cast<QPushButton*>(stop))
            button->setAutoDefault(true);
    }
}

TPage* TPageControl::PageOf(const QWidget* control) const
{
    for (TPage* page : m_pages) {
        if (page->isAncestorOf(control))
            return page;
    }
    return nullptr;
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // A pick-only list would take Ctrl+Tab as a letter to search for;
        // on every page it shows the next or previous page.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            QCoreApplication::sendEvent(this, event);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void TPageControl::showEvent(QShowEvent* event)
{
    // The window opens with the focus on the first stop of the page on view.
    if (!std::exchange(m_shown, true)) {
        if (TPage* const page = CurrentPage())
            page->FirstStop()->setFocus(Qt::OtherFocusReason);
    }
    QTabWidget::showEvent(event);
}

} // namespace movira
