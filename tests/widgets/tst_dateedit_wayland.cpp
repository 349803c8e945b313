// SPDX-License-Identifier: GPL-3.0-or-later
// The date field as a native Wayland client of a real compositor (Weston,
// started by on_weston.sh), with real keys typed through Weston's keyboard:
// Alt+Down opens a drop-down that stays open, the field steers it, Escape
// closes only the drop-down, and the error box takes the keys and gives the
// focus back.

#include "widgets/DateEdit.h"

#include "core/Clock.h"
#include "core/RegionalSettings.h"
#include "support/Keys.h"
#include "widgets/ErrorBoxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace movira;
using movira::test::KeyMarker;
using movira::test::TypeKeys;

namespace {

// Types the keys through the X server that Weston takes its keyboard from
// (xdotool's names, e.g. "alt+Down"), as quick presses: each key is released
// a few milliseconds after it went down, before the program has answered.
// The next key follows once the program has handled this one, which the
// marker key typed after it shows.
bool Type(const QStringList& keys)
{
    KeyMarker marker;
    for (const QString& key : keys) {
        if (!TypeKeys(key) || !marker.Send())
            return false;
    }
    return true;
}

// The field and a second one, in a window that records the Escape presses
// that reach it (the window's cancel button would close it).
class Window : public QWidget {
public:
    Window()
    {
        auto* layout = new QVBoxLayout(this);
        field = new TDateEdit(this);
        other = new QLineEdit(this);
        layout->addWidget(field);
        layout->addWidget(other);
        setWindowTitle(QStringLiteral("Fecha"));
        resize(320, 300);
    }

    TDateEdit* field;
    QLineEdit* other;
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        QWidget::keyPressEvent(event);
    }
};

} // namespace

class TestDateEditWayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dropDownByKeys_data();
    void dropDownByKeys();
    void errorBox_data();
    void errorBox();

private:
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<Window> m_window;
};

void TestDateEditWayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY(!qEnvironmentVariableIsEmpty("MOVIRA_TEST_KEYS_DISPLAY"));
    RegionalSettings settings = RegionalSettings::Fallback();
    settings.shortDateFormat = "dd/MM/yyyy";
    settings.dateSeparator = '/';
    SetRegionalSettings(settings);
}

void TestDateEditWayland::init()
{
    m_clock = std::make_unique<FixedClock>(2026, 3, 15);
    m_window = std::make_unique<Window>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Weston gives the keyboard to the window it has just mapped.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 10000);
    m_window->field->setFocus();
    QTRY_VERIFY(m_window->field->hasFocus());
    // Drawn at the compositor's scale, not enlarged by it afterwards.
    QTRY_COMPARE(m_window->devicePixelRatio(),
                 qEnvironmentVariable("MOVIRA_TEST_SCALE").toDouble());
}

void TestDateEditWayland::cleanup()
{
    m_window.reset();
    m_clock.reset();
}

void TestDateEditWayland::dropDownByKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("text");

    QTest::newRow("Alt+Down opens and it stays open")
        << QStringList{"alt+Down"} << true << "  /  /    ";
    QTest::newRow("arrows move the day, Enter takes it")
        << QStringList{"alt+Down", "Right", "Down", "Return"} << false << "23/03/2026";
    QTest::newRow("next month, then Enter")
        << QStringList{"alt+Down", "Next", "Return"} << false << "15/04/2026";
    QTest::newRow("Escape closes it without a date")
        << QStringList{"alt+Down", "Right", "Escape"} << false << "  /  /    ";
    QTest::newRow("Alt+Up closes it") << QStringList{"alt+Down", "alt+Up"} << false << "  /  /    ";
    QTest::newRow("opened a second time")
        << QStringList{"alt+Down", "Escape", "alt+Down", "Left", "Return"} << false << "14/03/2026";
}

void TestDateEditWayland::dropDownByKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, open);
    QFETCH(QString, text);
    TDateEdit* field = m_window->field;

    QVERIFY(Type(keys));
    // A compositor that refuses the popup takes it down a moment after it
    // was shown: look again once the compositor has sent a key typed later.
    QVERIFY(KeyMarker().Send());
    QCOMPARE(field->IsPopupOpen(), open);
    QCOMPARE(field->displayText(), text);
    // Escape with the drop-down open is the drop-down's alone.
    QCOMPARE(m_window->escapes, 0);
    QVERIFY(m_window->isActiveWindow());
    QVERIFY(field->hasFocus());

    if (open) {
        QVERIFY(Type({"Escape"}));
        QVERIFY(!field->IsPopupOpen());
        QCOMPARE(m_window->escapes, 0);
    }
    // With the drop-down closed, Escape goes on to the window.
    QVERIFY(Type({"Escape"}));
    QCOMPARE(m_window->escapes, 1);
}

void TestDateEditWayland::errorBox_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Enter") << "Return";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("space on the button") << "space";
}

void TestDateEditWayland::errorBox()
{
    QFETCH(QString, key);
    std::unique_ptr<QMessageBox> box =
        MakeErrorMessageBox(m_window.get(), QStringLiteral("La Altura no puede ser cero"));
    box->open();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTRY_VERIFY_WITH_TIMEOUT(box->isActiveWindow(), 10000);

    QVERIFY(TypeKeys(key));
    QTRY_VERIFY(!box->isVisible());
    QCOMPARE(box->buttonRole(box->clickedButton()), QMessageBox::AcceptRole);
    // The window has the keyboard again, and the field its focus.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(
        m_window->field->hasFocus(),
        qPrintable(QStringLiteral("focus on %1, window's %2")
                       .arg(QApplication::focusWidget()
                                ? QApplication::focusWidget()->metaObject()->className()
                                : "none",
                            m_window->focusWidget()
                                ? m_window->focusWidget()->metaObject()->className()
                                : "none")),
        3000);
    QCOMPARE(m_window->escapes, 0);
}

QTEST_MAIN(TestDateEditWayland)
#include "tst_dateedit_wayland.moc"
