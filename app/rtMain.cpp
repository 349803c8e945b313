// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rtMain.h"

#include "app/AboutPage.h"
#include "app/BuildSettings.h"
#include "app/FertilPage.h"
#include "app/FppPage.h"
#include "app/ImcPage.h"
#include "app/LayoutFonts.h"
#include "app/PageBuilder.h"
#include "app/RegionalSettingsReader.h"

#include "core/Clock.h"
#include "desktop/DesktopEntryName.h"
#include "desktop/FocusReplay.h"
#include "desktop/FrameExtents.h"
#include "desktop/MaximizeGuard.h"
#include "desktop/SystemRegionalSettings.h"
#include "widgets/Announcer.h"
#include "widgets/BrowseUrlAction.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/Handlers.h"
#include "widgets/PageControl.h"
#include "widgets/Picture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>

namespace movira {

namespace {
constexpr QSize kClientSize(470, 477);
} // namespace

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
    // The window has one size, also where the desktop maximizes it anyway.
    new MaximizeGuard(this);
    // Where the system announces new regional settings itself (Windows), the
    // window takes them as it takes Qt's own locale change (changeEvent).
    WatchRegionalSettings(this, [this] {
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(this, &changed);
    });
    setAutoFillBackground(true);

    CreateFrame();
    Describe();
    FormCreate();
}

void TMoviraForm::CreateFrame()
{
    Image4 = new TPicture(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(0, 0, 469, 42);
    Image4->SetPictureFile(QStringLiteral(":/banner.jpg"), "jpg");
    Image4->setCursor(Qt::PointingHandCursor);
    connect(Image4, &TPicture::clicked, this, Guarded(this, &TMoviraForm::Image4Click));

    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 46, 447, 376);
    PageControl1->setTabPosition(QTabWidget::North);
    PageControl1->setUsesScrollButtons(false);
    connect(PageControl1, &TPageControl::controlEntered, this,
            Guarded(this, &TMoviraForm::BarraMensaje));
    connect(PageControl1, &TPageControl::controlLeft, this,
            Guarded(this, &TMoviraForm::BarraLimpia));

    CerrarBtn = new QPushButton(QStringLiteral("Cerrar"), this);
    CerrarBtn->setObjectName(QStringLiteral("CerrarBtn"));
    CerrarBtn->setGeometry(372, 428, 75, 25);
    SetHint(CerrarBtn, QStringLiteral("Termina la ejecución de la calculadora"));
    connect(CerrarBtn, &QPushButton::clicked, this, Guarded(this, &TMoviraForm::CerrarBtnClick));
    PageControl1->SetStopsAfterPages({CerrarBtn});

    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    BarraEstado->setGeometry(0, 458, 470, 19);
    BarraEstado->setSizeGripEnabled(false);
    BarraEstado->setFont(QApplication::font("QStatusBar"));
    KeepTextColor(BarraEstado, QPalette::ButtonText);

    NavegarURL = new BrowseUrlAction(this);
    NavegarURL->setObjectName(QStringLiteral("NavegarURL"));
    NavegarURL->SetURL(QString::fromUtf8(build::kBannerUrl));
}

void TMoviraForm::FormCreate()
{
    // Pages built after the window start their calendars on the month of the
    // day it was created, as if they had been built with it.
    const TDateTime startDay = Today();
    const auto addPage = [this](TPage* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        // Pages are button face like the window, whatever the style paints
        // inside a tab frame.
        page->setAutoFillBackground(true);
        page->setBackgroundRole(QPalette::Window);
        PageControl1->AddPage(page, caption);
    };
    addPage(new TFppPage(startDay), "FPPpg", QStringLiteral("FPP"));
    addPage(new TFertilPage(startDay), "FertilPg", QStringLiteral("Fertilidad"));
    addPage(new TImcPage, "TabSheet1", QStringLiteral("IMC"));
    addPage(new TAboutPage, "TabSheet2", QStringLiteral("Acerca"));
}

void TMoviraForm::Describe()
{
    m_announcer = new Announcer(this);
    connect(PageControl1, &TPageControl::resultShown, m_announcer, &Announcer::Announce);
    // A screen reader whose bridge comes up after the window has taken the
    // focus hears where the focus is all the same.
    new FocusReplay(this);

    DescribeInput(CerrarBtn, nullptr, QString()); // named by its caption
    Image4->SetPressable(true);
    Image4->setAccessibleName(QStringLiteral("Productos del fabricante en la tienda en línea"));
    Image4->setAccessibleDescription(QStringLiteral(
        "Abre en el navegador la página de la tienda con los productos del fabricante"));
}

void TMoviraForm::CerrarBtnClick()
{
    close();
}

void TMoviraForm::BarraMensaje(QWidget* control)
{
    BarraEstado->showMessage(Hint(control));
}

void TMoviraForm::BarraLimpia()
{
    BarraEstado->clearMessage();
}

void TMoviraForm::Image4Click()
{
    NavegarURL->Execute();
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
    return QWidget::event(event);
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
    }
    QWidget::showEvent(event);
}

} // namespace movira
