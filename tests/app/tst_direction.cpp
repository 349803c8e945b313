// SPDX-License-Identifier: GPL-3.0-or-later
// The window stays left to right on a right-to-left desktop: its texts are
// Spanish and its pages are placed by pixel, so nothing may be mirrored.

#include "FormFixture.h"

#include "widgets/DateEdit.h"

#include <QCalendarWidget>
#include <QLibraryInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

#include <memory>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

class TestDirection : public QObject {
    Q_OBJECT
private slots:
    void rightToLeftDesktop_data();
    void rightToLeftDesktop();
    void cleanup();

private:
    std::unique_ptr<QTranslator> m_translator;
};

void TestDirection::rightToLeftDesktop_data()
{
    QTest::addColumn<bool>("arabicQtTexts");
    // An Arabic desktop: Qt's own translation makes a program right to left
    // (on Linux; on Windows only Qt's Spanish texts come with the program).
#ifndef Q_OS_WIN
    QTest::newRow("Arabic translation of Qt") << true;
#endif
    // Any other way the application became right to left.
    QTest::newRow("application right to left") << false;
}

void TestDirection::rightToLeftDesktop()
{
    QFETCH(bool, arabicQtTexts);
    if (arabicQtTexts) {
        m_translator = std::make_unique<QTranslator>();
        // qt6-translations-l10n is a test dependency: without it this row
        // would prove nothing, so it fails rather than skips.
        QVERIFY2(m_translator->load(QStringLiteral("qtbase_ar"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                 "Qt's Arabic translation (qt6-translations-l10n) is not installed");
        QCoreApplication::installTranslator(m_translator.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    } else {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    // The tabs run from the left: "FPP" first.
    QTabBar* tabs = Find<TPageControl>(form, "PageControl1")->tabBar();
    QCOMPARE(tabs->tabText(0), QStringLiteral("FPP"));
    QVERIFY(tabs->tabRect(0).left() < tabs->tabRect(1).left());
    QVERIFY(tabs->mapTo(&form, tabs->tabRect(0).topLeft()).x() < 20);
    // Every control, the drop-down calendar too, lays itself out left to
    // right: labels keep their text at the left of their box.
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QVERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    for (const QWidget* widget : form.findChildren<QWidget*>())
        QVERIFY2(widget->layoutDirection() == Qt::LeftToRight,
                 qPrintable(widget->objectName() + u' '
                            + QLatin1String(widget->metaObject()->className())));
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->layoutDirection(),
             Qt::LeftToRight);
    Find<TDateEdit>(form, "FUM1Edit")->ClosePopup();
}

void TestDirection::cleanup()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QTEST_MAIN(TestDirection)
#include "tst_direction.moc"
