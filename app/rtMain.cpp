// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rtMain.h"

#include "app/RegionalSettingsReader.h"
#include "core/Clock.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/CalendarLighted.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/DesktopEntryName.h"
#include "widgets/Fonts.h"
#include "widgets/FrameExtents.h"
#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace movira {

namespace {
constexpr char kHintProperty[] = "movira_hint";
constexpr char kTagProperty[] = "movira_tag";
constexpr QSize kClientSize(470, 477);
} // namespace

void SetHint(QWidget* control, const QString& hint)
{
    control->setProperty(kHintProperty, hint);
}

QString Hint(const QObject* control)
{
    return control ? control->property(kHintProperty).toString() : QString();
}

void SetTag(QWidget* control, int tag)
{
    control->setProperty(kTagProperty, tag);
}

int Tag(const QObject* control)
{
    return control ? control->property(kTagProperty).toInt() : 0;
}

QPoint CentredPosition(const QSize& desktopSize, const QSize& outerSize)
{
    return {std::max(0, (desktopSize.width() - outerSize.width()) / 2),
            std::max(0, (desktopSize.height() - outerSize.height()) / 2)};
}

TMoviraForm::TMoviraForm(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    RegisterFontSubstitutes();
    setObjectName(QStringLiteral("MoviraForm"));
    setWindowTitle(QStringLiteral("Quirvel - Ostrivan"));
    setFont(WindowFont());
    // Spanish texts on pixel-placed pages: left to right also where Qt's
    // own texts are translated into a right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(kClientSize);
    setAutoFillBackground(true);

    createFrame();
    describeFrame();

    // Only the page on view is built now; nothing of the others is seen
    // before they come into view, and building one then takes a few
    // milliseconds, less than a frame of the screen.
    const auto buildWhenShown = [this](TLazyPage* page, void (TMoviraForm::*create)()) {
        page->SetBuilder([this, create] { RunGuarded([&] { buildPage(create); }); });
    };
    buildWhenShown(FPPpg, &TMoviraForm::createFppPage);
    buildWhenShown(FertilPg, &TMoviraForm::createFertilPage);
    buildWhenShown(TabSheet1, &TMoviraForm::createImcPage);
    buildWhenShown(TabSheet2, &TMoviraForm::createAboutPage);
    static_cast<TLazyPage*>(PageControl1->currentWidget())->EnsureBuilt();

    // The enter and exit handlers follow the focus from one control of the
    // window to another, whatever moved it.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });

    FormCreate();
}

TMoviraForm::~TMoviraForm()
{
    // The focus moves while the controls go; nothing is entered or left then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TMoviraForm::createFrame()
{
    Image4 = new TPicture(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(0, 0, 469, 42);
    Image4->SetPictureFile(QStringLiteral(":/banner.jpg"), "jpg");
    Image4->setCursor(Qt::PointingHandCursor);
    connect(Image4, &TPicture::clicked, this, Guarded([this] { Image4Click(Image4); }));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 46, 447, 376);
    PageControl1->setTabPosition(QTabWidget::North);
    PageControl1->setUsesScrollButtons(false);
    const auto addPage = [this](const char* name, const QString& caption) {
        auto* page = new TLazyPage;
        page->setObjectName(QString::fromLatin1(name));
        // Pages are button face like the window, whatever the style paints
        // inside a tab frame.
        page->setAutoFillBackground(true);
        page->setBackgroundRole(QPalette::Window);
        PageControl1->addTab(page, caption);
        // Its Hide event: the page going out of view (PageHiding).
        page->installEventFilter(this);
        return page;
    };
    FPPpg = addPage("FPPpg", QStringLiteral("FPP"));
    FertilPg = addPage("FertilPg", QStringLiteral("Fertilidad"));
    TabSheet1 = addPage("TabSheet1", QStringLiteral("IMC"));
    TabSheet2 = addPage("TabSheet2", QStringLiteral("Acerca"));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            Guarded([this](int) { PageChanged(); }));

    CerrarBtn = new QPushButton(QStringLiteral("Cerrar"), this);
    CerrarBtn->setObjectName(QStringLiteral("CerrarBtn"));
    CerrarBtn->setGeometry(372, 428, 75, 25);
    SetHint(CerrarBtn, QStringLiteral("Termina la ejecución de la calculadora"));
    connect(CerrarBtn, &QPushButton::clicked, this, Guarded([this] { CerrarBtnClick(CerrarBtn); }));

    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    BarraEstado->setGeometry(0, 458, 470, 19);
    BarraEstado->setSizeGripEnabled(false);
    BarraEstado->setFont(QApplication::font("QStatusBar"));
    KeepTextColor(BarraEstado, QPalette::ButtonText);

    NavegarURL = new TBrowseUrlAction(this);
    NavegarURL->setObjectName(QStringLiteral("NavegarURL"));
    createBannerLink();
}

void TMoviraForm::AddTabStops(QWidget* page, std::initializer_list<QWidget*> stops)
{
    m_tabStops.emplace_back(page, stops);
}

void TMoviraForm::AddCreationStep(std::function<void()> step)
{
    m_creationSteps.push_back(std::move(step));
}

void TMoviraForm::AddExitStep(std::function<void(QObject*)> step)
{
    m_exitSteps.push_back(std::move(step));
}

void TMoviraForm::AddKeyFilter(QWidget* control, std::function<bool(QObject*, QKeyEvent*)> filter)
{
    m_keyFilters.emplace_back(control, std::move(filter));
}

void TMoviraForm::buildPage(void (TMoviraForm::*create)())
{
    (this->*create)();
    threadTabStops();
    if (m_created)
        runCreationSteps();
}

void TMoviraForm::threadTabStops()
{
    // One Tab cycle: tab strip, the stops of the page on view, the close
    // button. Qt skips the controls of hidden pages by itself.
    std::vector<QWidget*> chain{PageControl1->tabBar()};
    for (const auto& [page, stops] : m_tabStops)
        chain.insert(chain.end(), stops.begin(), stops.end());
    chain.push_back(CerrarBtn);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // Page keys on every stop, the pages' own key filters (installing a
    // filter again only keeps it once).
    for (std::size_t i = 1; i < chain.size(); ++i)
        chain[i]->installEventFilter(this);

    // Enter and keypad Enter click the push button that has the focus. Qt's
    // push buttons take Enter only as auto-default buttons, which they are by
    // themselves only inside a dialog; outside one an auto-default button
    // never becomes the window's default, so Enter elsewhere does nothing.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

void TMoviraForm::runCreationSteps()
{
    // The steps not run yet, in the order they were added.
    while (m_creationStepsRun < m_creationSteps.size())
        m_creationSteps[m_creationStepsRun++]();
}

void TMoviraForm::FormCreate()
{
    // The steps of the pages built so far; a page built later runs its own
    // when it is built.
    m_startDay = Today();
    m_created = true;
    runCreationSteps();
}

void TMoviraForm::CerrarBtnClick(QObject*)
{
    close();
}

void TMoviraForm::BarraMensaje(QObject* sender)
{
    BarraEstado->showMessage(Hint(sender));
}

void TMoviraForm::BarraLimpia(QObject* sender)
{
    BarraEstado->clearMessage();
    for (const auto& step : m_exitSteps)
        step(sender);
}

void TMoviraForm::FocusMoved(QWidget* now)
{
    // Only a move to a widget of this window counts: the focus going to a
    // control's own drop-down list or calendar (a window of its own), to a
    // box, or to another program leaves no control, and coming back from
    // there enters none.
    if (!now || now->window() != this)
        return;
    QWidget* control = now;
    while (control != this && !control->property(kHintProperty).isValid())
        control = control->parentWidget();
    if (control == this)
        control = nullptr; // the tab strip, a page or a calendar: no hint
    if (control == m_entered)
        return;
    const QPointer<QWidget> left = m_entered;
    m_entered = control;
    if (left)
        RunGuarded([&] { BarraLimpia(left); });
    if (control)
        RunGuarded([&] { BarraMensaje(control); });
}

QWidget* TMoviraForm::FirstStop(QWidget* page)
{
    if (auto* lazy = qobject_cast<TLazyPage*>(page))
        lazy->EnsureBuilt();
    for (const auto& [stopsPage, stops] : m_tabStops) {
        if (stopsPage == page && !stops.empty())
            return stops.front();
    }
    return page;
}

void TMoviraForm::PageHiding(QWidget* page)
{
    // The page on view has changed and the focus is still on the page going
    // out of view. Qt would now hand it to the next control of the window
    // (the close button) and then to the control last used on the new page;
    // it goes straight to the new page's first stop instead, so that the
    // controls in between are neither entered nor announced.
    // The tab strip already has the new page; the stack of pages has not.
    QWidget* const shown = PageControl1->widget(PageControl1->currentIndex());
    QWidget* const focused = QApplication::focusWidget();
    if (!shown || shown == page || !focused || !page->isAncestorOf(focused))
        return;
    QWidget* const firstStop = FirstStop(shown);
    if (firstStop == shown) {
        // A page without stops takes the focus itself, which it cannot
        // while it is still hidden: the focus waits for it (PageChanged).
        m_focusToNewPage = true;
        focused->clearFocus();
        return;
    }
    firstStop->setFocus(Qt::TabFocusReason);
}

void TMoviraForm::PageChanged()
{
    // When the focus was on the page being left, it belongs on the new page's
    // first stop (PageHiding has normally put it there already).
    QWidget* const page = PageControl1->currentWidget();
    if (page && !isActiveWindow()) {
        // A click on a tab of a window that is not active yet: KWin on
        // Wayland activates the window only after the click has been
        // handled. The window keeps its focus widget meanwhile; it goes to
        // the new page's first stop, and the field is prepared as Tab
        // prepares it, since it gets the focus later, with the window's
        // activation, which selects nothing.
        QWidget* const held = focusWidget();
        if (held && PageControl1->isAncestorOf(held)) {
            QWidget* const firstStop = FirstStop(page);
            firstStop->setFocus(Qt::TabFocusReason);
            auto* field = qobject_cast<QLineEdit*>(firstStop);
            if (field && !qobject_cast<TDateEdit*>(field))
                field->selectAll();
        }
        m_focusToNewPage = false;
        return;
    }
    QWidget* const focused = QApplication::focusWidget();
    if (page && std::exchange(m_focusToNewPage, false) && !focused) {
        page->setFocus(Qt::TabFocusReason);
        return;
    }
    if (!page || !focused || !page->isAncestorOf(focused))
        return;
    QWidget* const firstStop = FirstStop(page);
    if (focused != firstStop)
        firstStop->setFocus(Qt::TabFocusReason);
}

void TMoviraForm::keyPressEvent(QKeyEvent* event)
{
    // The close button is the window's cancel button: an Escape that no
    // control wanted clicks it. Open drop-downs are windows of their own and
    // keep their Escape, as a dialog's cancel button works.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CerrarBtn->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TMoviraForm::event(QEvent* event)
{
    // The status bar shows the hint of the focused control only: the mouse
    // pointer never changes it.
    if (event->type() == QEvent::StatusTip)
        return true;
    if (event->type() == QEvent::Paint && !m_sizeLimitChecked) {
        m_sizeLimitChecked = true;
        // Where Qt draws the title bar itself, on Wayland (Weston, GNOME),
        // known once the window is first drawn, the desktop may maximize the
        // window whatever its size limits; Qt 6.4 then keeps the fixed size
        // against the maximized size the desktop has set, and Weston ends the
        // connection with a protocol error (QTBUG-120035, fixed in Qt 6.7).
        // With no upper limit, Qt takes the desktop's size until the window
        // is given its own back (changeEvent). Desktops that draw the title
        // bar (KWin) keep the limit, by which they offer no maximizing.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()
            && !windowHandle()->frameMargins().isNull())
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    return QWidget::event(event);
}

bool TMoviraForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->parent() && watched->parent()->parent() == PageControl1) {
        // One of the pages.
        if (event->type() == QEvent::Hide)
            RunGuarded([&] { PageHiding(static_cast<QWidget*>(watched)); });
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A pick-only list would take Ctrl+Tab as a letter to search for;
        // on every page it shows the next or previous page.
        const bool pageKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && key->modifiers().testFlag(Qt::ControlModifier);
        if (pageKey && PageControl1->isAncestorOf(static_cast<QWidget*>(watched))) {
            QApplication::sendEvent(PageControl1, event);
            return true;
        }
        for (const auto& [control, filter] : m_keyFilters) {
            if (control == watched)
                return filter(watched, key);
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TMoviraForm::changeEvent(QEvent* event)
{
    // New regional settings count from the next computation on; the date
    // fields take the new date order at once.
    if (event->type() == QEvent::LocaleChange) {
        RunGuarded([this] {
            ReadRegionalSettings();
            for (TDateEdit* field : findChildren<TDateEdit*>())
                field->ApplyRegionalSettings();
        });
    }
    // The window has one size: a desktop that maximizes it anyway (Weston's
    // Super+Shift+M, the maximize button of Qt's own title bar) gets it back
    // at once.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & enlarged)) {
        QMetaObject::invokeMethod(
            this, [this, enlarged] { setWindowState(windowState() & ~enlarged); },
            Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void TMoviraForm::showEvent(QShowEvent* event)
{
    if (!m_positioned) {
        m_positioned = true;
        NameDesktopEntry(this);
        // Centred on the whole desktop, which spans every monitor, by the
        // window's outer edges. The window manager's frame is asked for before
        // the window appears, so that it is placed once, where it stays.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QMargins frame = FrameExtents(this);
            if (!frame.isNull()) {
                const QPoint outer = CentredPosition(screen->virtualSize(), size().grownBy(frame));
                setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), size()));
            } else {
                const QSize outer = frameGeometry().size().expandedTo(size());
                move(CentredPosition(screen->virtualSize(), outer));
            }
        }
        FirstStop(PageControl1->currentWidget())->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(event);
}

} // namespace movira
