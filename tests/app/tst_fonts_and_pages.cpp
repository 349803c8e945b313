// SPDX-License-Identifier: GPL-3.0-or-later
// The layout's faces and the pages built when first shown.
//
// Fonts: the family a layout font asks for is resolved to the installed face
// that stands in for it. That must be the face Qt would have found by itself
// for the unresolved request, or the window would change its look.
//
// Pages: a page's controls exist from the moment it is first shown, appear
// with it, and are built only once.

#include "app/LayoutFonts.h"

#include "widgets/Fonts.h"
#include "widgets/Page.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

using movira::InstalledFamily;
using movira::PixelFont;
using movira::TPage;

namespace {

// A page that builds what the test gives it.
class TestPage : public TPage {
public:
    std::function<void()> build;

protected:
    void Build() override
    {
        if (build)
            build();
    }
};

} // namespace

class TestFontsAndPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { movira::RegisterFontSubstitutes(); }

    void layoutFacesAreTheOnesQtWouldFind_data();
    void layoutFacesAreTheOnesQtWouldFind();
    void familiesWithoutAnInstalledFaceStayAsAsked();

    void pageIsBuiltOnceWhenFirstShown();
    void pageBuiltAheadIsNotBuiltAgain();
};

void TestFontsAndPages::layoutFacesAreTheOnesQtWouldFind_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("window font") << "MS Sans Serif" << 11 << false;
    QTest::newRow("calendar caption") << "MS Sans Serif" << 12 << true;
    QTest::newRow("heading") << "Arial" << 13 << false;
    QTest::newRow("title") << "Arial" << 16 << true;
    QTest::newRow("site link") << "Verdana" << 13 << true;
}

void TestFontsAndPages::layoutFacesAreTheOnesQtWouldFind()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
#ifdef Q_OS_WIN
    QSKIP("Qt's own search on Windows is Windows', which knows no stand-ins: tst_windows checks "
          "that every face there is a scalable one");
#endif
    // Qt's own search, from the name the layout gives.
    QFont asked(family);
    asked.setPixelSize(pixels);
    asked.setBold(bold);
    asked.setStyleHint(QFont::SansSerif);
    const QFontInfo found(asked);
    const QFontInfo resolved(PixelFont(family, pixels, bold));
    QCOMPARE(resolved.family(), found.family());
    QCOMPARE(resolved.styleName(), found.styleName());
    QCOMPARE(resolved.pixelSize(), pixels);
    QCOMPARE(resolved.bold(), bold);
}

void TestFontsAndPages::familiesWithoutAnInstalledFaceStayAsAsked()
{
    // Nothing to stand in for it: Qt keeps its own fallback search.
    QCOMPARE(InstalledFamily(QStringLiteral("No Such Face Anywhere")),
             QStringLiteral("No Such Face Anywhere"));
    // An installed face is itself.
    QCOMPARE(InstalledFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

void TestFontsAndPages::pageIsBuiltOnceWhenFirstShown()
{
    QStackedWidget stack;
    auto* first = new TestPage;
    auto* second = new TestPage;
    int builds = 0;
    QLabel* label = nullptr;
    second->build = [&] {
        ++builds;
        // Built while the page is still hidden: shown with it.
        QVERIFY(!second->isVisible());
        label = new QLabel(QStringLiteral("Días Fértiles"), second);
    };
    stack.addWidget(first);
    stack.addWidget(second);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    QCOMPARE(builds, 0);
    QVERIFY(!second->IsBuilt());

    stack.setCurrentWidget(second);
    QCOMPARE(builds, 1);
    QVERIFY(second->IsBuilt());
    QVERIFY(label);
    QVERIFY(label->isVisible());

    stack.setCurrentWidget(first);
    stack.setCurrentWidget(second);
    second->EnsureBuilt();
    QCOMPARE(builds, 1);
}

void TestFontsAndPages::pageBuiltAheadIsNotBuiltAgain()
{
    QStackedWidget stack;
    auto* first = new TestPage;
    auto* second = new TestPage;
    int builds = 0;
    second->build = [&] {
        ++builds;
        new QLabel(QStringLiteral("IMC"), second);
    };
    stack.addWidget(first);
    stack.addWidget(second);
    second->EnsureBuilt();
    QCOMPARE(builds, 1);
    stack.show();
    stack.setCurrentWidget(second);
    QCOMPARE(builds, 1);
    QCOMPARE(second->findChildren<QLabel*>().size(), 1);
    QVERIFY(second->findChild<QLabel*>()->isVisible());
}

QTEST_MAIN(TestFontsAndPages)
#include "tst_fonts_and_pages.moc"
