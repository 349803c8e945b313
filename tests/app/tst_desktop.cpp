// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X server with a decorating window manager
// (openbox), started by on_desktop.sh: where it is placed, what real key
// presses do, what happens around boxes and drop-down lists, and what the
// desktop's opener answers. Keys go through the X server (xdotool), so they
// reach whichever window the window manager has made active.

#include "FormFixture.h"

#include "app/BuildSettings.h"
#include "desktop/UrlOpener.h"
#include "widgets/LinkLabel.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// Presses keys (xdotool's names, such as "Return", "KP_Enter", "alt+Down")
// on the X server's keyboard.
void Press(const QString& keys)
{
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0);
}

QWidget* Control(TMoviraForm& form, const QString& name)
{
    return form.findChild<QWidget*>(name);
}

// Shows the page that holds control and gives control the focus.
bool FocusOn(TMoviraForm& form, QWidget* control)
{
    for (int i = 0; i < Find<TPageControl>(form, "PageControl1")->count(); ++i) {
        if (Find<TPageControl>(form, "PageControl1")->widget(i)->isAncestorOf(control))
            Find<TPageControl>(form, "PageControl1")->setCurrentIndex(i);
    }
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == control; });
}

// Records every position the window takes once it is on screen.
class MoveRecorder : public QObject {
public:
    QList<QPoint> positions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            positions << static_cast<QWidget*>(watched)->geometry().topLeft();
        return false;
    }
};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void outerFrameCentred();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void boxThenFocusAndHint_data();
    void boxThenFocusAndHint();
    void pickListKeepsTheHint_data();
    void pickListKeepsTheHint();
    void openerReportsLater_data();
    void openerReportsLater();
    void tabClickSelectsTheFirstField_data();
    void tabClickSelectsTheFirstField();
};

void TestDesktop::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QGuiApplication::primaryScreen());
}

void TestDesktop::outerFrameCentred()
{
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    ReadRegionalSettings();
    SetBoxObserver([](const BoxRecord&) { /* none opens here; none is shown */ });
    TMoviraForm form;
    MoveRecorder moves;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint shownAt = form.geometry().topLeft();
    form.installEventFilter(&moves);
    // Time for the window manager to finish framing and for any late move.
    QTest::qWait(500);
    SetBoxObserver({});

    const QRect outer = form.frameGeometry();
    QVERIFY2(outer.size() != form.size(), "the window manager drew no frame");
    const QPoint centred = CentredPosition(desktop, outer.size());
    const QString where = QStringLiteral("frame %1x%2 at %3,%4 on %5x%6, centred at %7,%8")
                              .arg(outer.width())
                              .arg(outer.height())
                              .arg(outer.x())
                              .arg(outer.y())
                              .arg(desktop.width())
                              .arg(desktop.height())
                              .arg(centred.x())
                              .arg(centred.y());
    QVERIFY2(qAbs(outer.x() - centred.x()) <= 1 && qAbs(outer.y() - centred.y()) <= 1,
             qPrintable(where));
    // Placed once: where it appeared is where it stays.
    QCOMPARE(form.geometry().topLeft(), shownAt);
    for (const QPoint& p : std::as_const(moves.positions))
        QCOMPARE(p, shownAt);
}

void TestDesktop::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("clicked"); // the button clicked, or none
    for (const char* key : {"Return", "KP_Enter"}) {
        const QString k = QString::fromLatin1(key);
        QTest::addRow("CalcularBtn, %s", key) << "CalcularBtn" << k << "CalcularBtn";
        QTest::addRow("CalcIMCBtn, %s", key) << "CalcIMCBtn" << k << "CalcIMCBtn";
        QTest::addRow("CerrarBtn, %s", key) << "CerrarBtn" << k << "CerrarBtn";
        // No default button: Enter anywhere else clicks nothing.
        QTest::addRow("PesoEdit, %s", key) << "PesoEdit" << k << "";
        QTest::addRow("MinimoCB, %s", key) << "MinimoCB" << k << "";
    }
}

void TestDesktop::enterClicksTheFocusedButton()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QString, clicked);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.visitEveryPage(); // every button is there to be clicked by mistake
    QStringList clicks;
    for (QPushButton* button :
         {Find<QPushButton>(form, "CalcularBtn"), Find<QPushButton>(form, "CalcIMCBtn"),
          Find<QPushButton>(form, "CerrarBtn")})
        connect(button, &QPushButton::clicked, &form,
                [&clicks, button] { clicks << button->objectName(); });

    QVERIFY(FocusOn(form, Control(form, control)));
    Press(key);
    if (clicked.isEmpty()) {
        QTest::qWait(300);
        QCOMPARE(clicks, QStringList());
        QVERIFY(form.isVisible());
    } else {
        QTRY_COMPARE(clicks, QStringList{clicked});
        QCOMPARE(form.isVisible(), clicked != QStringLiteral("CerrarBtn"));
    }
}

void TestDesktop::boxThenFocusAndHint_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("height zero") << "70"
                                 << "0"
                                 << "La Altura no puede ser cero"
                                 << "AlturaEdit";
    QTest::newRow("not a number") << "x"
                                  << "170"
                                  << "'x' no es un valor de punto flotante válido."
                                  << "CalcIMCBtn";
}

void TestDesktop::boxThenFocusAndHint()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(QString, boxText);
    QFETCH(QString, focusAfter);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    SetBoxObserver({}); // the real boxes
    f.showPage(Find<TPage>(form, "TabSheet1"));
    Find<QLineEdit>(form, "PesoEdit")->setText(weight);
    Find<QLineEdit>(form, "AlturaEdit")->setText(height);
    QVERIFY(FocusOn(form, Find<QPushButton>(form, "CalcIMCBtn")));

    // The box runs its own event loop: it is answered from a timer, with a
    // real key, once the window manager has made it the active window.
    QString shown;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || QApplication::activeWindow() != box || !shown.isEmpty())
            return;
        for (const QLabel* label : box->findChildren<QLabel*>())
            shown += label->text();
        Press(QStringLiteral("Return"));
    });
    answer.start();
    Press(QStringLiteral("Return"));
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY2(shown.contains(boxText), qPrintable(shown));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    answer.stop();

    // The window is active again, the focus where the handler left it, and
    // the status bar shows that control's hint.
    QTRY_VERIFY(form.isActiveWindow());
    QTRY_COMPARE(f.focusName(), focusAfter);
    QCOMPARE(f.status(), Hint(Control(form, focusAfter)));
}

void TestDesktop::pickListKeepsTheHint_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("keys"); // with the list open
    QTest::newRow("MinimoCB, Escape") << "MinimoCB"
                                      << "Escape";
    QTest::newRow("MaximoCB, Escape") << "MaximoCB"
                                      << "Escape";
    QTest::newRow("MinimoCB, pick") << "MinimoCB"
                                    << "Down Return";
    QTest::newRow("MaximoCB, pick") << "MaximoCB"
                                    << "Up Return";
}

void TestDesktop::pickListKeepsTheHint()
{
    QFETCH(QString, list);
    QFETCH(QString, keys);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "FertilPg"));
    auto* combo = form.findChild<QComboBox*>(list);
    QVERIFY(combo);
    QVERIFY(FocusOn(form, combo));
    const QString hint = Hint(combo);
    QVERIFY(!hint.isEmpty());
    QTRY_COMPARE(f.status(), hint);
    const int before = combo->currentIndex();

    Press(QStringLiteral("alt+Down"));
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::qWait(200);
    QCOMPARE(f.status(), hint);

    for (const QString& key : keys.split(u' '))
        Press(key);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(f.focusName(), list);
    QTest::qWait(200);
    QCOMPARE(f.status(), hint);
    QCOMPARE(combo->currentIndex() != before, keys != QStringLiteral("Escape"));
    // The list was never left meanwhile: Tab now leaves it for the next
    // control, whose hint follows.
    Press(QStringLiteral("Tab"));
    QTRY_VERIFY(f.focusName() != list);
    QCOMPARE(f.status(), Hint(QApplication::focusWidget()));
}

void TestDesktop::openerReportsLater_data()
{
    QTest::addColumn<QString>("clickOn");
    QTest::addColumn<QString>("exit"); // how the opener ends
    QTest::addColumn<bool>("reported");
    QTest::newRow("link, no browser (4)") << "SiteLinkLbl"
                                          << "exit 4" << true;
    QTest::newRow("link, tool missing (3)") << "SiteLinkLbl"
                                            << "exit 3" << true;
    QTest::newRow("link, opener killed") << "SiteLinkLbl"
                                         << "kill -9 $$" << true;
    QTest::newRow("link, opened") << "SiteLinkLbl"
                                  << "exit 0" << false;
    QTest::newRow("banner, no browser (4)") << "Image4"
                                            << "exit 4" << false;
}

void TestDesktop::openerReportsLater()
{
    QFETCH(QString, clickOn);
    QFETCH(QString, exit);
    QFETCH(bool, reported);

    // An xdg-open first on PATH that takes its time and ends as told.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opened = bin.filePath(QStringLiteral("opened"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nsleep 1\n%2\n")
                     .arg(opened, exit)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    SetUrlOpener({});

    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "TabSheet2"));
    QWidget* target = Control(form, clickOn);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 8));
    // The window never waits for the opener, which takes a second.
    QVERIFY2(clock.elapsed() < 800, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.boxes.size(), std::size_t{0});

    const QString address = QString::fromUtf8(
        clickOn == QStringLiteral("Image4") ? build::kBannerUrl : build::kSiteUrl);
    // The opener got the address as its one argument.
    const auto handed = [&] {
        QFile file(opened);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_COMPARE(handed(), address);
    if (reported) {
        QTRY_COMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
        QCOMPARE(f.boxes[0].caption, ApplicationTitle());
        QCOMPARE(f.boxes[0].text, QStringLiteral("Can't access URL \"%1\"").arg(address));
    } else {
        QTest::qWait(1500);
        QCOMPARE(f.boxes.size(), std::size_t{0});
    }
    qputenv("PATH", path);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"

void TestDesktop::tabClickSelectsTheFirstField_data()
{
    // Whether the window is active when its tab is clicked: on KWin's
    // Wayland the click on an inactive window arrives before its activation.
    QTest::addColumn<bool>("activeAtClick");
    QTest::newRow("active window") << true;
    QTest::newRow("window activated after the click") << false;
}

void TestDesktop::tabClickSelectsTheFirstField()
{
    QFETCH(bool, activeAtClick);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    QTabBar* bar = tabs->tabBar();
    int imc = -1;
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == QStringLiteral("IMC"))
            imc = i;
    }
    QVERIFY(imc >= 0);
    QVERIFY(tabs->currentIndex() != imc);

    QWidget other;
    if (!activeAtClick) {
        other.setGeometry(10, 10, 200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!form.isActiveWindow());
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(imc).center());
    QCOMPARE(tabs->currentIndex(), imc);
    if (!activeAtClick) {
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    auto* weight = form.findChild<QLineEdit*>(QStringLiteral("PesoEdit"));
    QVERIFY(weight);
    QTRY_COMPARE(QApplication::focusWidget(), weight);
    QVERIFY(!weight->text().isEmpty());
    QCOMPARE(weight->selectedText(), weight->text());
    // A digit typed on the keyboard replaces the field's text.
    Press(QStringLiteral("7"));
    QTRY_COMPARE(weight->text(), QStringLiteral("7"));
}
