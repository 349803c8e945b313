// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rtMain.h"

#include "app/RegionalSettingsReader.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/Fonts.h"
#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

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
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    RegisterFontSubstitutes();
    setObjectName(QStringLiteral("MoviraForm"));
    setWindowTitle(QStringLiteral("Quirvel - Ostrivan"));
    setFont(WindowFont());
    setFixedSize(kClientSize);
    setAutoFillBackground(true);

    createFrame();
    createFppPage();
    createFertilPage();
    createImcPage();
    createAboutPage();
    connectFocusAndKeys();
    describeForAssistiveTechnology();

    FormCreate();
}

TMoviraForm::~TMoviraForm() = default;

void TMoviraForm::createFrame()
{
    Image4 = new TPicture(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(0, 0, 469, 42);
    Image4->SetPicture(ReadImage(QStringLiteral(":/banner.jpg"), "jpg"));
    Image4->setCursor(Qt::PointingHandCursor);
    connect(Image4, &TPicture::clicked, this, Guarded([this] { Image4Click(Image4); }));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 46, 447, 376);
    PageControl1->setTabPosition(QTabWidget::North);
    PageControl1->setUsesScrollButtons(false);
    const auto addPage = [this](const char* name, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        // Pages are button face like the window, whatever the style paints
        // inside a tab frame.
        page->setAutoFillBackground(true);
        page->setBackgroundRole(QPalette::Window);
        PageControl1->addTab(page, caption);
        return page;
    };
    FPPpg = addPage("FPPpg", QStringLiteral("FPP"));
    FertilPg = addPage("FertilPg", QStringLiteral("Fertilidad"));
    TabSheet1 = addPage("TabSheet1", QStringLiteral("IMC"));
    TabSheet2 = addPage("TabSheet2", QStringLiteral("Acerca"));
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this](int) { PageChanged(); }));

    CerrarBtn = new QPushButton(QStringLiteral("Cerrar"), this);
    CerrarBtn->setObjectName(QStringLiteral("CerrarBtn"));
    CerrarBtn->setGeometry(372, 428, 75, 25);
    CerrarBtn->setAutoDefault(false);
    SetHint(CerrarBtn, QStringLiteral("Termina la ejecución de la calculadora"));
    connect(CerrarBtn, &QPushButton::clicked, this, Guarded([this] { CerrarBtnClick(CerrarBtn); }));

    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    BarraEstado->setGeometry(0, 458, 470, 19);
    BarraEstado->setSizeGripEnabled(false);
    BarraEstado->setFont(QApplication::font("QStatusBar"));
    ShowStatusInButtonText();

    NavegarURL = new TBrowseUrlAction(this);
    NavegarURL->setObjectName(QStringLiteral("NavegarURL"));
}

void TMoviraForm::connectFocusAndKeys()
{
    // One Tab cycle: tab strip, the stops of the page on view, the close
    // button. Qt skips the controls of hidden pages by itself.
    QWidget* const chain[] = {PageControl1->tabBar(), FUM1Edit, FUM2Edit, MinimoCB, MaximoCB,
                              CalcularBtn, PesoEdit, AlturaEdit, CalcIMCBtn, CerrarBtn};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    for (QWidget* control : {static_cast<QWidget*>(FUM1Edit), static_cast<QWidget*>(FUM2Edit),
                             static_cast<QWidget*>(MinimoCB), static_cast<QWidget*>(MaximoCB),
                             static_cast<QWidget*>(CalcularBtn), static_cast<QWidget*>(PesoEdit),
                             static_cast<QWidget*>(AlturaEdit), static_cast<QWidget*>(CalcIMCBtn),
                             static_cast<QWidget*>(CerrarBtn)})
        control->installEventFilter(this);

}

void TMoviraForm::FormCreate()
{
    SetUpFppCalendars();
    SetUpFertilCalendars();
    VersionLbl->ShowVersion();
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
    FppExitStep(sender);
}

void TMoviraForm::PageChanged()
{
    // When the focus was on the page being left, Qt has moved it into the new
    // page (to the control last used there); it belongs on the first stop.
    QWidget* const page = PageControl1->currentWidget();
    QWidget* const focused = QApplication::focusWidget();
    if (!page || !focused || !page->isAncestorOf(focused))
        return;
    QWidget* const firstStop = page == FPPpg       ? static_cast<QWidget*>(FUM1Edit)
                               : page == FertilPg  ? static_cast<QWidget*>(FUM2Edit)
                               : page == TabSheet1 ? static_cast<QWidget*>(PesoEdit)
                                                   : page;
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
    // A new desktop palette: the status text follows its button-text colour.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        ShowStatusInButtonText();
    return QWidget::event(event);
}

bool TMoviraForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        // A drop-down list or calendar closing gives the focus back without
        // the control having been left.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            RunGuarded([&] { BarraMensaje(watched); });
        break;
    }
    case QEvent::FocusOut: {
        // Switching to another program, or a drop-down opening, does not
        // leave the control.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunGuarded([&] { BarraLimpia(watched); });
        break;
    }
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
        if (watched != PesoEdit && watched != AlturaEdit)
            break;
        const QString text = key->text();
        if (text.isEmpty())
            break; // not a character: arrows, Delete, Home ...
        QChar typed = text.size() == 1 ? text.at(0) : QChar(u'\0');
        if (typed != u'\0') {
            RunGuarded([&] {
                if (watched == PesoEdit)
                    PesoEditKeyPress(watched, typed);
                else
                    AlturaEditKeyPress(watched, typed);
            });
        }
        return typed == u'\0'; // a discarded key never reaches the field
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TMoviraForm::ShowStatusInButtonText()
{
    if (!BarraEstado)
        return; // a palette change while the window is still being built
    QPalette palette = BarraEstado->palette();
    // Read from the application: the status bar merges a new palette into
    // its own only after this window has heard of it.
    const QColor buttonText = QApplication::palette(BarraEstado).color(QPalette::ButtonText);
    if (palette.color(QPalette::WindowText) == buttonText)
        return;
    palette.setColor(QPalette::WindowText, buttonText);
    BarraEstado->setPalette(palette);
}

void TMoviraForm::changeEvent(QEvent* event)
{

    // New regional settings count from the next computation on; the date
    // fields take the new date order at once.
    if (event->type() == QEvent::LocaleChange) {
        RunGuarded([this] {
            ReadRegionalSettings();
            FUM1Edit->ApplyRegionalSettings();
            FUM2Edit->ApplyRegionalSettings();
        });
    }
    QWidget::changeEvent(event);
}

void TMoviraForm::showEvent(QShowEvent* event)
{
    if (!positioned_) {
        positioned_ = true;
        // Centred on the whole desktop, which spans every monitor.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize frame = frameGeometry().size().expandedTo(size());
            move(CentredPosition(screen->virtualSize(), frame));
        }
        FUM1Edit->setFocus(Qt::OtherFocusReason);
    }
    QWidget::showEvent(event);
}

} // namespace movira
