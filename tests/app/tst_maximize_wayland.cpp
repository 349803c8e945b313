// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a native Wayland client of a real Weston (started by
// tests/widgets/on_weston.sh), which draws no title bar: Qt draws its own, and
// Weston's Super+Shift+M maximizes any window, whatever its size limits. The
// window must outlive it and keep its own size, not maximized. Keys go
// through the X server Weston takes its keyboard from (xdotool).

#include "FormFixture.h"

#include "support/Keys.h"

#include <QLibraryInfo>
#include <QTabWidget>
#include <QVersionNumber>

using namespace movira;
using movira::test::FormFixture;
using movira::test::TypeKeys;

class TestMaximizeWayland : public QObject {
    Q_OBJECT
private slots:
    void desktopsMaximizeKey();
};

void TestMaximizeWayland::desktopsMaximizeKey()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QVERIFY(!qEnvironmentVariableIsEmpty("MOVIRA_TEST_KEYS_DISPLAY"));
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    const QSize size = form.size();
    // Qt draws the title bar: the case where Weston can maximize.
    QTRY_VERIFY_WITH_TIMEOUT(!form.windowHandle()->frameMargins().isNull(), 10000);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        QVERIFY(TypeKeys(QStringLiteral("super+shift+m")));
        // A key typed afterwards that the window answers: Weston has handled
        // the maximize key before it, and the window has drawn since.
        const int page = tabs->currentIndex();
        QVERIFY(TypeKeys(QStringLiteral("ctrl+Tab")));
        QTRY_VERIFY_WITH_TIMEOUT(tabs->currentIndex() != page, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form.windowState(), Qt::WindowNoState, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form.size(), size, 10000);
    }
    // Still connected, still answering keys.
    const int page = tabs->currentIndex();
    QVERIFY(TypeKeys(QStringLiteral("ctrl+Tab")));
    QTRY_VERIFY_WITH_TIMEOUT(tabs->currentIndex() != page, 10000);
    // A Qt that survives the maximize with the window's size limit in place
    // (6.7 and later, QTBUG-120035) keeps the limit, which tells the desktop
    // that the window does not grow.
    if (QLibraryInfo::version() >= QVersionNumber(6, 7))
        QCOMPARE(form.maximumSize(), size);
}

QTEST_MAIN(TestMaximizeWayland)
#include "tst_maximize_wayland.moc"
