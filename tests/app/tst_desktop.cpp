// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X server with a decorating window manager
// (openbox), started by on_desktop.sh: where it is placed, what real key
// presses do, what happens around boxes and drop-down lists, and what the
// desktop's opener answers. Keys go through the X server (xdotool), so they
// reach whichever window the window manager has made active.

#include "FormFixture.h"

#include "app/BuildSettings.h"
#include "desktop/UrlOpener.h"
#include "desktop/linux/X11Atom.h"
#include "support/Keys.h"
#include "widgets/LinkLabel.h"

#include <QAbstractNativeEventFilter>
#include <QComboBox>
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;
using movira::test::KeyMarker;
using movira::test::TypeKeys;

namespace {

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

// Sees the window manager's answer to a new icon name of window: openbox
// shows the name it displays in _NET_WM_VISIBLE_ICON_NAME. Qt hands on each
// event from the X server in order, to this filter first.
class IconNameAnswer : public QAbstractNativeEventFilter {
public:
    IconNameAnswer(xcb_connection_t* connection, xcb_window_t window, QByteArray name)
        : m_connection(connection),
          m_window(window),
          m_visibleName(X11Atom(connection, "_NET_WM_VISIBLE_ICON_NAME")),
          m_name(std::move(name))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~IconNameAnswer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool answered = false;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (answered || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != m_window || change->atom != m_visibleName)
            return false;
        // The name the window manager showed when it managed the window is
        // not the answer: only the new one is.
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> shown(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, m_window, m_visibleName,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &std::free);
        answered = shown
            && QByteArray(static_cast<const char*>(xcb_get_property_value(shown.get())),
                          xcb_get_property_value_length(shown.get()))
                == m_name;
        return false;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_visibleName;
    QByteArray m_name;
};

// Waits, 10 s at most, until the window manager has handled everything the
// program had asked of it for window (mapping, framing, placing) and the
// program whatever the window manager did meanwhile. The window manager
// handles its events in order: its answer to a change made after those
// requests comes after all it did about them, and Qt delivers what came
// before the answer once a call queued then has gone round its event queue
// (twice: events handed on from the X server wait in a queue of their own).
bool WindowManagerRoundTrip(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    static int changes = 0;
    const QByteArray name = window.windowTitle().toUtf8() + ' ' + QByteArray::number(++changes);
    IconNameAnswer answer(connection, id, name);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        X11Atom(connection, "_NET_WM_ICON_NAME"),
                        X11Atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(name.size()),
                        name.constData());
    xcb_flush(connection);
    if (!QTest::qWaitFor([&] { return answer.answered; }, 10000)) {
        qWarning("the window manager did not answer the new icon name");
        return false;
    }
    int rounds = 2;
    QObject hop;
    const std::function<void()> goRound = [&] {
        if (--rounds > 0)
            QMetaObject::invokeMethod(&hop, goRound, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&hop, goRound, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return rounds == 0; }, 10000);
}

// A FIFO that keeps the stand-in opener waiting: the opener opens it for
// reading before anything else, then reads a line, which ends when the test,
// the one writer, lets go of it. The test holds it from before the opener
// starts (open for reading and writing, which does not wait) until it
// releases the opener, or the gate goes because a check failed.
class OpenerGate {
public:
    explicit OpenerGate(QString path) : m_path(std::move(path))
    {
        const QByteArray file = QFile::encodeName(m_path);
        if (::mkfifo(file.constData(), 0600) == 0)
            m_fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    }
    ~OpenerGate() { Release(); }
    OpenerGate(const OpenerGate&) = delete;
    OpenerGate& operator=(const OpenerGate&) = delete;

    const QString& Path() const { return m_path; }
    bool Holds() const { return m_fd >= 0; }
    void Release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Sees the program let go of the opener's process, which it does once it has
// handled the opener's end (widgets/UrlOpener.cpp): whatever that end brings
// has been shown by then.
class OpenerEnd : public QObject {
public:
    explicit OpenerEnd(QString program) : m_program(std::move(program))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool handled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            const auto* process = qobject_cast<QProcess*>(watched);
            if (process && process->program() == m_program)
                handled = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_program;
};

// Puts a folder first on PATH for as long as it lives.
class PathPrefix {
public:
    explicit PathPrefix(const QString& folder) : m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder) + ':' + m_path);
    }
    ~PathPrefix() { qputenv("PATH", m_path); }
    PathPrefix(const PathPrefix&) = delete;
    PathPrefix& operator=(const PathPrefix&) = delete;

private:
    QByteArray m_path;
};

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
    // The program takes its title from its own file, Movira (main.cpp); this
    // one would be named after the test program's.
    SetApplicationTitle(ApplicationTitleFromPath(QStringLiteral("/usr/bin/Movira")));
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
    // The window manager has framed and placed the window, and any move it
    // made has reached the window.
    QVERIFY(WindowManagerRoundTrip(form));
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
    QVERIFY(TypeKeys(key));
    if (clicked.isEmpty()) {
        // A key typed after Enter has come: Enter has been handled.
        QVERIFY(KeyMarker().Send());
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
        QVERIFY(TypeKeys(QStringLiteral("Return")));
    });
    answer.start();
    QVERIFY(TypeKeys(QStringLiteral("Return")));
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

    QVERIFY(TypeKeys(QStringLiteral("alt+Down")));
    QTRY_VERIFY(QApplication::activePopupWidget());
    // What the open list changes has come by the time a key typed next
    // reaches it.
    QVERIFY(KeyMarker().Send());
    QVERIFY(QApplication::activePopupWidget());
    QCOMPARE(f.status(), hint);

    QVERIFY(TypeKeys(keys));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(f.focusName(), list);
    QVERIFY(KeyMarker().Send());
    QCOMPARE(f.status(), hint);
    QCOMPARE(combo->currentIndex() != before, keys != QStringLiteral("Escape"));
    // The list was never left meanwhile: Tab now leaves it for the next
    // control, whose hint follows.
    QVERIFY(TypeKeys(QStringLiteral("Tab")));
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

    // An xdg-open first on PATH that takes the address, waits until the test
    // lets it go, and ends as told.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opened = bin.filePath(QStringLiteral("opened"));
    OpenerGate gate(bin.filePath(QStringLiteral("gate")));
    QVERIFY(gate.Holds());
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nexec 3<'%1'\nprintf '%s' \"$1\" > '%2'\nread -r _ <&3\n%3\n")
            .arg(gate.Path(), opened, exit)
            .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const PathPrefix path(bin.path());
    SetUrlOpener({});

    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "TabSheet2"));
    const OpenerEnd end(opener);
    QTest::mouseClick(Control(form, clickOn), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(f.boxes.size(), std::size_t{0});

    const QString address = QString::fromUtf8(
        clickOn == QStringLiteral("Image4") ? build::kBannerUrl : build::kSiteUrl);
    // The opener got the address as its one argument, and waits.
    const auto handed = [&] {
        QFile file(opened);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_COMPARE(handed(), address);
    // The click has returned and the window answers a key while the opener
    // still waits: the window never waits for the opener, nor reports
    // anything before the opener has ended.
    QVERIFY(KeyMarker().Send());
    QVERIFY(!end.handled);
    QCOMPARE(f.boxes.size(), std::size_t{0});

    gate.Release();
    QTRY_VERIFY(end.handled);
    // What handling the end queued has run by the time a key typed next has
    // been answered.
    QVERIFY(KeyMarker().Send());
    if (reported) {
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
        QCOMPARE(f.boxes[0].caption, QStringLiteral("Movira"));
        QCOMPARE(f.boxes[0].text, QStringLiteral("Can't access URL \"%1\"").arg(address));
    } else {
        QCOMPARE(f.boxes.size(), std::size_t{0});
    }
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
    QVERIFY(TypeKeys(QStringLiteral("7")));
    QTRY_COMPARE(weight->text(), QStringLiteral("7"));
}
