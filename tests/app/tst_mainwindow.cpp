// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's frame: start state, focus and hints, keys, closing and
// the two error boxes.

#include "FormFixture.h"

#include "core/Errors.h"
#include "desktop/Startup.h"
#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/Handlers.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <optional>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {
const QString kLastPeriodHint =
    QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación");
const QString kCloseHint = QStringLiteral("Termina la ejecución de la calculadora");

// The pages in the order of their tabs.
std::array<TPage*, 4> Pages(const TMoviraForm& form)
{
    return {Find<TPage>(form, "FPPpg"), Find<TPage>(form, "FertilPg"),
            Find<TPage>(form, "TabSheet1"), Find<TPage>(form, "TabSheet2")};
}

// What a page shows as soon as it is on view (the result marks of the IMC
// page wait for a result); nullptr while the page has not been built.
// Controls of each page, null where the window has none of that name.
QList<QWidget*> ControlsOf(const TMoviraForm& form, int page)
{
    static const std::array<QStringList, 4> names = {
        QStringList{"FUM1Edit", "FPPLbl", "EALbl", "Cal1Lbl", "Cal2Lbl", "CalendarL1",
                    "CalendarL2"},
        QStringList{"FUM2Edit", "MinimoCB", "MaximoCB", "CalcularBtn", "Fer1Lbl", "Fer2Lbl",
                    "CalendarF1", "CalendarF2"},
        QStringList{"PesoEdit", "AlturaEdit", "CalcIMCBtn", "IMCLbl", "ResLbl", "Image1", "Image2",
                    "Label28"},
        QStringList{"Image3", "VersionLbl", "SiteLinkLbl"}};
    QList<QWidget*> controls;
    for (const QString& name : names[page])
        controls << form.findChild<QWidget*>(name);
    return controls;
}

// Each page's Tab stops in their order; the About page has none and takes
// the focus itself.
const std::array<QStringList, 4> kPageStops = {
    QStringList{"FUM1Edit"}, QStringList{"FUM2Edit", "MinimoCB", "MaximoCB", "CalcularBtn"},
    QStringList{"PesoEdit", "AlturaEdit", "CalcIMCBtn"}, QStringList{}};

QString FirstStopOf(const TMoviraForm& form, int page)
{
    return kPageStops[page].isEmpty() ? Pages(form)[page]->objectName() : kPageStops[page][0];
}

// The names the focus meets on presses of key from the tab strip on.
QStringList FocusWalk(QTabBar* strip, Qt::Key key, int presses)
{
    strip->setFocus(Qt::TabFocusReason);
    QStringList met;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focused = QApplication::focusWidget();
        met << (focused == strip ? QStringLiteral("tab strip")
                    : focused    ? focused->objectName()
                                 : QString());
    }
    return met;
}

// Ctrl+Tab or Ctrl+Shift+Tab as the keyboard sends it: to the window, which
// hands it to the control with the focus.
void PressPageKey(TMoviraForm& form, bool backwards)
{
    if (backwards)
        QTest::keyClick(form.windowHandle(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
}

// A handler bound as a member function, as the pages bind theirs: it takes
// the signal's argument and raises.
struct ToggledHandler {
    void Toggled(bool checked)
    {
        seen = checked;
        throw EConvertError("Casilla sin número");
    }
    std::optional<bool> seen;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void frame();
    void tabCycle_data();
    void tabCycle();
    void ctrlTab_data();
    void ctrlTab();
    void pageBuiltOnFirstView_data();
    void pageBuiltOnFirstView();
    void tabOrderAfterPagesBuiltInAnyOrder_data();
    void tabOrderAfterPagesBuiltInAnyOrder();
    void firstViewTakesTheFocusToTheFirstStop_data();
    void firstViewTakesTheFocusToTheFirstStop();
    void noTooltipsAndStatusTipsIgnored();
    void escapeCloses();
    void escapeFirstClosesOpenList();
    void closeButtonClosesTheWindow();
    void applicationTitle_data();
    void applicationTitle();
    void fullStop_data();
    void fullStop();
    void errorMessageBox();
    void defaultErrorBox();
    void handlerErrorsReachTheDefaultBox();
    void centredPosition_data();
    void centredPosition();
    void localeChangeIsReadAgain();
    void statusTextFollowsThePalette();
    void regionalSettings_data();
    void regionalSettings();
};

void TestMainWindow::startState()
{
    FormFixture f;
    QVERIFY(f.ready);
    QCOMPARE(f.form->objectName(), QStringLiteral("MoviraForm"));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Quirvel - Ostrivan"));
    QCOMPARE(Find<TPageControl>(*f.form, "PageControl1")->currentWidget(),
             Find<TPage>(*f.form, "FPPpg"));
    QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));
    QCOMPARE(f.status(), kLastPeriodHint);
    QVERIFY(f.boxes.empty());

    // Only the page on view has its controls; the others are empty until
    // they are first shown.
    const auto pages = Pages(*f.form);
    QVERIFY(pages[0]->IsBuilt());
    for (QWidget* control : ControlsOf(*f.form, 0)) {
        QVERIFY(control);
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    }
    for (int page = 1; page < 4; ++page) {
        QVERIFY(!pages[page]->IsBuilt());
        QVERIFY(pages[page]->findChildren<QObject*>().isEmpty());
        for (QWidget* control : ControlsOf(*f.form, page))
            QCOMPARE(control, nullptr);
    }
}

void TestMainWindow::frame()
{
    FormFixture f;
    TMoviraForm& form = *f.form;
    QCOMPARE(form.size(), QSize(470, 477));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(Find<TPicture>(form, "Image4")->geometry(), QRect(0, 0, 469, 42));
    QCOMPARE(Find<TPicture>(form, "Image4")->Picture().size(), QSize(469, 42));
    QCOMPARE(Find<TPageControl>(form, "PageControl1")->geometry(), QRect(12, 46, 447, 376));
    QCOMPARE(Find<QPushButton>(form, "CerrarBtn")->geometry(), QRect(372, 428, 75, 25));
    QCOMPARE(Find<QPushButton>(form, "CerrarBtn")->text(), QStringLiteral("Cerrar"));
    QCOMPARE(Find<QStatusBar>(form, "BarraEstado")->geometry(), QRect(0, 458, 470, 19));
    QVERIFY(!Find<QStatusBar>(form, "BarraEstado")->isSizeGripEnabled());
    const QStringList tabs = {QStringLiteral("FPP"), QStringLiteral("Fertilidad"),
                              QStringLiteral("IMC"), QStringLiteral("Acerca")};
    const QStringList pages = {QStringLiteral("FPPpg"), QStringLiteral("FertilPg"),
                               QStringLiteral("TabSheet1"), QStringLiteral("TabSheet2")};
    QCOMPARE(Find<TPageControl>(form, "PageControl1")->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(Find<TPageControl>(form, "PageControl1")->tabText(i), tabs[i]);
        QCOMPARE(Find<TPageControl>(form, "PageControl1")->widget(i)->objectName(), pages[i]);
    }
    // Minimising and restoring keeps the size.
    form.showMinimized();
    form.showNormal();
    QCOMPARE(form.size(), QSize(470, 477));
}

void TestMainWindow::tabCycle_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("focusCycle"); // after the tab strip
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("FPP") << 0 << QStringList{"FUM1Edit", "CerrarBtn"}
                         << QStringList{kLastPeriodHint, kCloseHint};
    QTest::newRow("Fertilidad")
        << 1 << QStringList{"FUM2Edit", "MinimoCB", "MaximoCB", "CalcularBtn", "CerrarBtn"}
        << QStringList{kLastPeriodHint, "Número de días del Ciclo Menstrual más corto",
                       "Número de días del Ciclo Menstrual más largo",
                       "Inicia el cálculo de los días fértiles", kCloseHint};
    QTest::newRow("IMC") << 2 << QStringList{"PesoEdit", "AlturaEdit", "CalcIMCBtn", "CerrarBtn"}
                         << QStringList{"Indique el Peso en kilogramos",
                                        "Escriba la Talla o Altura en centímetros",
                                        "Inicia el cálculo del Indice de Masa Corporal",
                                        kCloseHint};
    QTest::newRow("Acerca") << 3 << QStringList{"CerrarBtn"} << QStringList{kCloseHint};
}

void TestMainWindow::tabCycle()
{
    QFETCH(int, page);
    QFETCH(QStringList, focusCycle);
    QFETCH(QStringList, hints);
    FormFixture f;
    QVERIFY(f.ready);
    Find<TPageControl>(*f.form, "PageControl1")->setCurrentIndex(page);
    QTabBar* strip = Find<TPageControl>(*f.form, "PageControl1")->tabBar();
    strip->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), strip);
    QCOMPARE(f.status(), QString());

    // Twice round the cycle, forwards.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < focusCycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.focusName(), focusCycle[i]);
            QCOMPARE(f.status(), hints[i]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), strip);
        QCOMPARE(f.status(), QString());
    }
    // And backwards.
    for (qsizetype i = focusCycle.size() - 1; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.focusName(), focusCycle[i]);
    }
    QCOMPARE(Find<TPageControl>(*f.form, "PageControl1")->currentIndex(), page);
}

void TestMainWindow::ctrlTab_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("endPage");
    QTest::addColumn<QString>("endFocus");
    QTest::addColumn<QString>("endStatus");
    QTest::newRow("FUM1Edit -> Fertilidad")
        << "FUM1Edit" << 0 << false << 1 << "FUM2Edit" << kLastPeriodHint;
    QTest::newRow("CalcIMCBtn -> Acerca") << "CalcIMCBtn" << 2 << false << 3 << "TabSheet2"
                                          << "";
    QTest::newRow("FUM1Edit back -> Acerca") << "FUM1Edit" << 0 << true << 3 << "TabSheet2"
                                             << "";
    QTest::newRow("MaximoCB -> IMC") << "MaximoCB" << 1 << false << 2 << "PesoEdit"
                                     << "Indique el Peso en kilogramos";
    QTest::newRow("Acerca -> FPP")
        << "TabSheet2" << 3 << false << 0 << "FUM1Edit" << kLastPeriodHint;
    QTest::newRow("CerrarBtn stays") << "CerrarBtn" << 0 << false << 0 << "CerrarBtn" << kCloseHint;
}

void TestMainWindow::ctrlTab()
{
    QFETCH(QString, start);
    QFETCH(int, startPage);
    QFETCH(bool, backwards);
    QFETCH(int, endPage);
    QFETCH(QString, endFocus);
    QFETCH(QString, endStatus);
    FormFixture f;
    QVERIFY(f.ready);
    Find<TPageControl>(*f.form, "PageControl1")->setCurrentIndex(startPage);
    auto* control = f.form->findChild<QWidget*>(start);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.focusName(), start);

    if (backwards)
        QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Find<TPageControl>(*f.form, "PageControl1")->currentIndex(), endPage);
    QCOMPARE(f.focusName(), endFocus);
    QCOMPARE(f.status(), endStatus);
}

void TestMainWindow::pageBuiltOnFirstView_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("label"); // and its text once the page is built
    QTest::addColumn<QString>("text");
    // A page built later runs its creation step then: the calendars' month,
    // the version.
    QTest::newRow("setCurrentIndex, Fertilidad") << "setCurrentIndex" << 1 << true << "Fer1Lbl"
                                                 << "diciembre de 2025";
    QTest::newRow("click on the tab, IMC") << "click" << 2 << true << "IMCLbl"
                                           << "0.0";
    QTest::newRow("Ctrl+Tab, Fertilidad") << "Ctrl+Tab" << 1 << true << "Fer2Lbl"
                                          << "enero de 2026";
    QTest::newRow("Ctrl+Shift+Tab, Acerca") << "Ctrl+Shift+Tab" << 3 << true << "VersionLbl"
                                            << "Versión: 1.3.0.1";
    QTest::newRow("EnsureBuilt, Acerca not shown") << "EnsureBuilt" << 3 << false << "VersionLbl"
                                                   << "Versión: 1.3.0.1";
}

void TestMainWindow::pageBuiltOnFirstView()
{
    QFETCH(QString, route);
    QFETCH(int, page);
    QFETCH(bool, shown);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    const auto pages = Pages(form);
    QVERIFY(!pages[page]->IsBuilt());

    if (route == QLatin1String("setCurrentIndex")) {
        Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
    } else if (route == QLatin1String("click")) {
        QTabBar* strip = Find<TPageControl>(form, "PageControl1")->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
    } else if (route.startsWith(QLatin1String("Ctrl+"))) {
        QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));
        PressPageKey(form, route == QLatin1String("Ctrl+Shift+Tab"));
    } else {
        pages[page]->EnsureBuilt();
    }

    QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentIndex(), shown ? page : 0);
    QVERIFY(pages[page]->IsBuilt());
    // Built before the page became visible, the controls show with it.
    for (QWidget* control : ControlsOf(form, page)) {
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), pages[page]);
        QVERIFY2(control->isVisible() == shown, qPrintable(control->objectName()));
    }
    auto* probe = form.findChild<QLabel*>(label);
    QVERIFY(probe);
    QCOMPARE(probe->text(), text);
    // Nothing else was built on the way.
    for (int other = 1; other < 4; ++other) {
        if (other != page)
            QVERIFY2(!pages[other]->IsBuilt(), qPrintable(pages[other]->objectName()));
    }
    QVERIFY(f.boxes.empty());
}

void TestMainWindow::tabOrderAfterPagesBuiltInAnyOrder_data()
{
    QTest::addColumn<QList<int>>("firstViews");
    QTest::newRow("Acerca, IMC, Fertilidad") << QList<int>{3, 2, 1};
    QTest::newRow("IMC, Acerca, Fertilidad") << QList<int>{2, 3, 1};
    QTest::newRow("in the tabs' order") << QList<int>{1, 2, 3};
}

void TestMainWindow::tabOrderAfterPagesBuiltInAnyOrder()
{
    QFETCH(QList<int>, firstViews);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    for (const int page : firstViews)
        f.showPage(Pages(form)[page]);

    QTabBar* strip = Find<TPageControl>(form, "PageControl1")->tabBar();
    for (int page = 0; page < 4; ++page) {
        f.showPage(Pages(form)[page]);
        const QString what = Find<TPageControl>(form, "PageControl1")->tabText(page);
        // Tab strip, the page's stops in their order, Cerrar, the strip
        // again; Shift+Tab the other way round.
        QStringList forwards = kPageStops[page];
        forwards << QStringLiteral("CerrarBtn") << QStringLiteral("tab strip");
        QStringList backwards = kPageStops[page];
        std::reverse(backwards.begin(), backwards.end());
        backwards.prepend(QStringLiteral("CerrarBtn"));
        backwards << QStringLiteral("tab strip");
        const QStringList walkedForwards = FocusWalk(strip, Qt::Key_Tab, int(forwards.size()));
        QVERIFY2(walkedForwards == forwards, qPrintable(what + u' ' + walkedForwards.join(u',')));
        const QStringList walkedBackwards =
            FocusWalk(strip, Qt::Key_Backtab, int(backwards.size()));
        QVERIFY2(walkedBackwards == backwards,
                 qPrintable(what + u' ' + walkedBackwards.join(u',')));
        QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentIndex(), page);

        // Ctrl+Tab from any stop shows the next page, Ctrl+Shift+Tab the
        // page before, each with the focus on its first stop.
        const QStringList stops =
            kPageStops[page].isEmpty() ? QStringList{FirstStopOf(form, page)} : kPageStops[page];
        for (const QString& stop : stops) {
            f.showPage(Pages(form)[page]);
            form.findChild<QWidget*>(stop)->setFocus(Qt::TabFocusReason);
            QCOMPARE(f.focusName(), stop);
            PressPageKey(form, false);
            QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentIndex(), (page + 1) % 4);
            QCOMPARE(f.focusName(), FirstStopOf(form, (page + 1) % 4));
            PressPageKey(form, true);
            QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentIndex(), page);
            QCOMPARE(f.focusName(), FirstStopOf(form, page));
        }
    }
}

void TestMainWindow::firstViewTakesTheFocusToTheFirstStop_data()
{
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");
    const QString weightHint = QStringLiteral("Indique el Peso en kilogramos");
    QTest::newRow("FUM1Edit, setCurrentIndex to Fertilidad")
        << 0 << "FUM1Edit"
        << "setCurrentIndex" << 1 << kLastPeriodHint;
    QTest::newRow("FUM1Edit, setCurrentIndex to IMC") << 0 << "FUM1Edit"
                                                      << "setCurrentIndex" << 2 << weightHint;
    QTest::newRow("FUM1Edit, Ctrl+Tab to Fertilidad") << 0 << "FUM1Edit"
                                                      << "Ctrl+Tab" << 1 << kLastPeriodHint;
    QTest::newRow("FUM1Edit, Ctrl+Shift+Tab to Acerca") << 0 << "FUM1Edit"
                                                        << "Ctrl+Shift+Tab" << 3 << "";
    // From a page that was itself built late.
    QTest::newRow("MaximoCB, Ctrl+Tab to IMC") << 1 << "MaximoCB"
                                               << "Ctrl+Tab" << 2 << weightHint;
    QTest::newRow("CalcIMCBtn, setCurrentIndex to Acerca") << 2 << "CalcIMCBtn"
                                                           << "setCurrentIndex" << 3 << "";
    QTest::newRow("PesoEdit, Ctrl+Shift+Tab to Fertilidad")
        << 2 << "PesoEdit"
        << "Ctrl+Shift+Tab" << 1 << kLastPeriodHint;
}

void TestMainWindow::firstViewTakesTheFocusToTheFirstStop()
{
    QFETCH(int, fromPage);
    QFETCH(QString, from);
    QFETCH(QString, route);
    QFETCH(int, page);
    QFETCH(QString, status);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Pages(form)[fromPage]);
    QVERIFY(!Pages(form)[page]->IsBuilt());
    auto* control = form.findChild<QWidget*>(from);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.focusName(), from);

    // Straight to the first stop: the close button, next in Qt's chain, and
    // the controls of the new page are never entered on the way.
    QStringList entered;
    const auto connection =
        connect(qApp, &QApplication::focusChanged, this, [&entered](QWidget*, QWidget* now) {
            if (now)
                entered << now->objectName();
        });
    if (route == QLatin1String("setCurrentIndex"))
        Find<TPageControl>(form, "PageControl1")->setCurrentIndex(page);
    else
        PressPageKey(form, route == QLatin1String("Ctrl+Shift+Tab"));
    disconnect(connection);
    QCOMPARE(Find<TPageControl>(form, "PageControl1")->currentIndex(), page);
    QVERIFY2(entered == QStringList{FirstStopOf(form, page)}, qPrintable(entered.join(u',')));
    QCOMPARE(f.focusName(), FirstStopOf(form, page));
    QCOMPARE(f.status(), status);
}

void TestMainWindow::noTooltipsAndStatusTipsIgnored()
{
    FormFixture f;
    QVERIFY(f.ready);
    f.visitEveryPage();
    for (QWidget* w : f.form->findChildren<QWidget*>())
        QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
    // The pointer passing over something never writes the status bar.
    QStatusTipEvent tip(QStringLiteral("sobre el botón"));
    QApplication::sendEvent(f.form.get(), &tip);
    QCOMPARE(f.status(), kLastPeriodHint);
}

void TestMainWindow::escapeCloses()
{
    const struct {
        int page; // on view while the control has the focus
        const char* name;
    } controls[] = {{0, "FUM1Edit"}, {0, "CerrarBtn"}, {2, "PesoEdit"}, {1, "MinimoCB"}};
    for (const auto& [page, name] : controls) {
        FormFixture f;
        QVERIFY(f.ready);
        f.showPage(Find<TPageControl>(*f.form, "PageControl1")->widget(page));
        auto* control = f.form->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control, name);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY2(!f.form->isVisible(), name);
        QVERIFY(f.boxes.empty());
    }
}

void TestMainWindow::escapeFirstClosesOpenList()
{
    FormFixture f;
    QVERIFY(f.ready);
    Find<TPageControl>(*f.form, "PageControl1")->setCurrentIndex(1);
    QComboBox* list = Find<QComboBox>(*f.form, "MinimoCB");
    list->setFocus();
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(f.form->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.form->isVisible());

    // The same with the date field's drop-down calendar.
    FormFixture g;
    QVERIFY(g.ready);
    Find<TDateEdit>(*g.form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(*g.form, "FUM1Edit")->IsPopupOpen());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!Find<TDateEdit>(*g.form, "FUM1Edit")->IsPopupOpen());
    QVERIFY(g.form->isVisible());
    QCOMPARE(Find<QLabel>(*g.form, "FPPLbl")->text(), QStringLiteral("0 de 0 de 0"));
    QTest::keyClick(Find<TDateEdit>(*g.form, "FUM1Edit"), Qt::Key_Escape);
    QVERIFY(!g.form->isVisible());
}

void TestMainWindow::closeButtonClosesTheWindow()
{
    FormFixture f;
    QVERIFY(f.ready);
    QTest::mouseClick(Find<QPushButton>(*f.form, "CerrarBtn"), Qt::LeftButton);
    QVERIFY(!f.form->isVisible());
}

void TestMainWindow::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/Movira"
                           << "Movira";
    QTest::newRow("capitals") << "MOVIRA.EXE"
                              << "Movira";
    QTest::newRow("two dots") << "MY.PROG.EXE"
                              << "My";
    QTest::newRow("windows path") << "C:\\Archivos\\movira.exe"
                                  << "movira";
    QTest::newRow("accented") << "/opt/ÁRBOL"
                              << "Árbol";
}

void TestMainWindow::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

void TestMainWindow::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Falta la fecha"
                            << "Falta la fecha.";
    QTest::newRow("digit") << "Código 7"
                           << "Código 7.";
    QTest::newRow("colon") << "Valor:"
                           << "Valor:.";
    QTest::newRow("question") << "¿Seguro?"
                              << "¿Seguro?.";
    QTest::newRow("accent") << "válido"
                            << "válido.";
    QTest::newRow("full stop") << "Hecho."
                               << "Hecho.";
    QTest::newRow("blank") << "Hecho "
                           << "Hecho ";
    QTest::newRow("exclamation") << "¡Hecho!"
                                 << "¡Hecho!";
    QTest::newRow("quotation") << "Can't access URL \"x\""
                               << "Can't access URL \"x\"";
    QTest::newRow("apostrophe") << "'x'"
                                << "'x'";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("comma") << "x,"
                           << "x,";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMainWindow::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(WithFullStop(message), shown);
}

void TestMainWindow::errorMessageBox()
{
    auto box = MakeErrorMessageBox(nullptr, QStringLiteral("La Altura no puede ser cero"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("La Altura no puede ser cero"));
    QCOMPARE(box->buttons().size(), 1);
    QAbstractButton* button = box->buttons().front();
    QCOMPARE(button->text(), QStringLiteral("Aceptar"));
    QCOMPARE(box->defaultButton(), button);
    QCOMPARE(box->escapeButton(), button);
}

// The box with Qt's Spanish translation installed here; that the program
// loads the translation itself, atspi_imc checks on the running program.
void TestMainWindow::defaultErrorBox()
{
    QTranslator translator;
    QVERIFY(translator.load(QLocale(QStringLiteral("es_MX")), QStringLiteral("qtbase"),
                            QStringLiteral("_"), QtTranslationsFolder()));
    QCoreApplication::installTranslator(&translator);
    SetApplicationTitle(QStringLiteral("Movira"));
    auto box = MakeDefaultErrorBox(QStringLiteral("'' no es un valor de punto flotante válido"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Movira"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->text(), QStringLiteral("'' no es un valor de punto flotante válido."));
    QCOMPARE(box->buttons().size(), 1);
    box->show(); // the platform's button texts are set when the box is shown
    QCOMPARE(box->buttons().front()->text().remove(u'&'), QStringLiteral("Aceptar"));
    QCoreApplication::removeTranslator(&translator);
    SetApplicationTitle({});
}

void TestMainWindow::handlerErrorsReachTheDefaultBox()
{
    FormFixture f;
    QVERIFY(f.ready);
    QPushButton button;
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, Guarded([&] {
        throw EConvertError("Texto sin número");
        ++after;
    }));
    button.click();
    QCOMPARE(after, 0);
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
    // The default box bears the program's title: its file's name, all but
    // the first letter in lower case ("Movira" for the program, "tst_mainwindow"
    // for this test).
    QCOMPARE(f.boxes[0].caption, QStringLiteral("tst_mainwindow"));
    QCOMPARE(f.boxes[0].text, QStringLiteral("Texto sin número."));

    // The silent kind shows nothing, and the focus stays where it was.
    QObject::disconnect(&button, nullptr, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, Guarded([] { throw EAbort(); }));
    button.click();
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.focusName(), QStringLiteral("FUM1Edit"));

    // A member function bound by Guarded(receiver, &Class::Handler) gets the
    // signal's argument, and its error ends in the same box.
    QObject::disconnect(&button, nullptr, nullptr, nullptr);
    ToggledHandler handler;
    button.setCheckable(true);
    QObject::connect(&button, &QPushButton::toggled, Guarded(&handler, &ToggledHandler::Toggled));
    button.click();
    QCOMPARE(handler.seen, std::optional<bool>(true));
    QCOMPARE(f.boxes.size(), std::size_t{2});
    QCOMPARE(f.boxes[1].kind, BoxKind::DefaultError);
    QCOMPARE(f.boxes[1].text, QStringLiteral("Casilla sin número."));
}

void TestMainWindow::centredPosition_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("one monitor") << QSize(1920, 1080) << QSize(476, 506) << QPoint(722, 287);
    QTest::newRow("two monitors") << QSize(3840, 1080) << QSize(476, 506) << QPoint(1682, 287);
    QTest::newRow("odd sizes") << QSize(1025, 769) << QSize(476, 506) << QPoint(274, 131);
    QTest::newRow("too small") << QSize(400, 300) << QSize(476, 506) << QPoint(0, 0);
}

void TestMainWindow::centredPosition()
{
    QFETCH(QSize, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, position);
    QCOMPARE(CentredPosition(desktop, outer), position);
}

void TestMainWindow::localeChangeIsReadAgain()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the regional settings apart from the environment: tst_windows "
          "changes them as Windows does");
#endif
    FormFixture f;
    QVERIFY(f.ready);
    Find<TDateEdit>(*f.form, "FUM1Edit")->SetDate(EncodeDate(2025, 3, 5));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM1Edit")->displayText(), QStringLiteral("05/03/2025"));
    QCOMPARE(CurrentRegionalSettings().longMonthNames[9], std::string("octubre"));

    // The desktop announces another locale: the next computation and the date
    // fields use it, the date the field holds stays the same.
    qputenv("LC_ALL", "en_US.UTF-8");
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(f.form.get(), &change);
    QCOMPARE(CurrentRegionalSettings().longMonthNames[9], std::string("October"));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM1Edit")->Date(), EncodeDate(2025, 3, 5));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM1Edit")->displayText(), QStringLiteral("03/05/2025"));
    QTest::keyClick(Find<TDateEdit>(*f.form, "FUM1Edit"), Qt::Key_Return);
    QCOMPARE(Find<QLabel>(*f.form, "FPPLbl")->text(), QStringLiteral("10 de December de 2025"));
    // A page first shown now is built with the new settings.
    f.showPage(Find<TPage>(*f.form, "FertilPg"));
    Find<TDateEdit>(*f.form, "FUM2Edit")->SetDate(EncodeDate(2025, 3, 5));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM2Edit")->displayText(), QStringLiteral("03/05/2025"));

    qputenv("LC_ALL", "es_MX.UTF-8");
    QApplication::sendEvent(f.form.get(), &change);
    QCOMPARE(CurrentRegionalSettings().longMonthNames[9], std::string("octubre"));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM2Edit")->displayText(), QStringLiteral("05/03/2025"));
}

void TestMainWindow::statusTextFollowsThePalette()
{
    FormFixture f;
    const auto statusText = [&] {
        return Find<QStatusBar>(*f.form, "BarraEstado")->palette().color(QPalette::WindowText);
    };
    QCOMPARE(statusText(), QApplication::palette().color(QPalette::ButtonText));

    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    dark.setColor(QPalette::Window, QColor(32, 35, 38));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // the palette reaches the widgets as posted events
    QCOMPARE(statusText(), QColor(240, 240, 240));
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    QCOMPARE(statusText(), light.color(QPalette::ButtonText));
}

void TestMainWindow::regionalSettings_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("october");
    QTest::addColumn<QString>("sunday");
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<char>("separator");
    QTest::newRow("es_MX") << "es_MX"
                           << "octubre"
                           << "dom" << '.' << "dd/MM/yyyy" << '/';
    QTest::newRow("es_ES") << "es_ES"
                           << "octubre"
                           << "dom" << ',' << "d/M/yyyy" << '/';
    QTest::newRow("en_US") << "en_US"
                           << "October"
                           << "Sun" << '.' << "M/d/yyyy" << '/';
    // The stand-alone forms: a heading row reads "So", a date "So.".
    QTest::newRow("de_DE") << "de_DE"
                           << "Oktober"
                           << "So" << ',' << "dd.MM.yyyy" << '.';
    // Inside a date Catalan writes "d’octubre"; the pattern adds its own "de".
    QTest::newRow("ca_ES") << "ca_ES"
                           << "octubre"
                           << "dg." << ',' << "d/M/yyyy" << '/';
    // Qt 6.8 has Aragonese data, which holds; Qt 6.4 has none and answers
    // with CLDR's root ("M10", "Sun", ISO dates): the fallback names stay.
    if (QLocale(QStringLiteral("an_ES")).standaloneMonthName(10) != QLatin1String("M10"))
        QTest::newRow("an_ES") << "an_ES"
                               << "octubre"
                               << "dom" << ',' << "d/M/yyyy" << '/';
    else
        QTest::newRow("an_ES") << "an_ES"
                               << "Octubre"
                               << "Dom" << '.' << "yyyy-MM-dd" << '-';
    // The C locale writes its month as a word; the date fields keep "/".
    QTest::newRow("C") << "C"
                       << "October"
                       << "Sun" << '.' << "d MMM yyyy" << '/';
}

void TestMainWindow::regionalSettings()
{
    QFETCH(QString, locale);
    QFETCH(QString, october);
    QFETCH(QString, sunday);
    QFETCH(char, decimal);
    QFETCH(QString, dateFormat);
    QFETCH(char, separator);
    const RegionalSettings settings = RegionalSettingsFrom(QLocale(locale));
    QCOMPARE(QString::fromStdString(settings.longMonthNames[9]), october);
    QCOMPARE(QString::fromStdString(settings.shortDayNames[0]), sunday);
    QCOMPARE(settings.decimalSeparator, decimal);
    // Short formats with a two-digit year are widened to four digits.
    QCOMPARE(QString::fromStdString(settings.shortDateFormat), dateFormat);
    QCOMPARE(settings.dateSeparator, separator);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
