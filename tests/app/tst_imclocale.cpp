// SPDX-License-Identifier: GPL-3.0-or-later
// The body-mass-index page under the locale the test process runs in (one
// CTest entry per locale sets LANG, LC_NUMERIC and LC_ALL as users have them,
// and names in MOVIRA_DECIMAL_SEPARATOR the separator the page must take):
// QApplication hands that locale to the C library, as it does for every user,
// and typed decimals must read the same under a decimal comma as under a
// point. The separator follows LC_ALL, else LC_NUMERIC, else LANG; one that
// is not a single ASCII character (the Arabic one Qt gives ar_EG and ps_AF)
// is the full stop.

#include "FormFixture.h"

#include "core/RegionalSettings.h"
#include "widgets/Picture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <clocale>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <utility>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// The separator the test's entry says the page takes.
QChar Separator()
{
    return qEnvironmentVariable("MOVIRA_DECIMAL_SEPARATOR").at(0);
}

// "#" stands for the locale's decimal separator.
QString Local(QString text)
{
    return text.replace(u'#', Separator());
}

#ifndef Q_OS_WIN
// The locale the C library reads numbers under: the first of LC_ALL,
// LC_NUMERIC and LANG that is set.
QByteArray NumericLocaleOfEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        if (const QByteArray value = qgetenv(variable); !value.isEmpty())
            return value;
    }
    return "C";
}
#endif

// Types text as a user would, through the key filter; the separator is
// typed with the key that carries it. A character outside ASCII has no key
// code QTest knows: it comes as text, as from an input method.
void Type(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

} // namespace

class TestImcLocale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedDecimals_data();
    void typedDecimals();
    void pastedNumbers_data();
    void pastedNumbers();
    void otherSeparators_data();
    void otherSeparators();

private:
    QString m_decimal; // the user's decimal symbol before the test (Windows)
};

void TestImcLocale::initTestCase()
{
    QCOMPARE(qEnvironmentVariable("MOVIRA_DECIMAL_SEPARATOR").size(), 1);
    ReadRegionalSettings();
#ifdef Q_OS_WIN
    // The user's decimal symbol as the Region panel sets it (Wine's locale,
    // from LANG, gives the names; the symbol it keeps in the prefix's
    // registry from the locale it was made in), then read as at start-up.
    wchar_t decimal[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    m_decimal = QString::fromWCharArray(decimal);
    const QString wanted(Separator());
    QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL,
                           reinterpret_cast<LPCWSTR>(wanted.utf16())));
    ReadRegionalSettings();
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    QCOMPARE(QString::fromWCharArray(decimal), wanted);
#else
    // The C library really runs under the locale asked for (the test command
    // generates it); otherwise this test would prove nothing.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), NumericLocaleOfEnvironment());
#endif
    qInfo("LC_NUMERIC %s, the C library's decimal separator '%s', the page's '%c'",
          std::setlocale(LC_NUMERIC, nullptr), std::localeconv()->decimal_point,
          CurrentRegionalSettings().decimalSeparator);
}

void TestImcLocale::cleanupTestCase()
{
#ifdef Q_OS_WIN
    // The prefix is shared with the tests that run after this one.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL,
                   reinterpret_cast<LPCWSTR>(m_decimal.utf16()));
#endif
}

void TestImcLocale::typedDecimals_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("result");
    QTest::newRow("70#5 kg, 170 cm") << "70#5"
                                     << "170"
                                     << "24#4"
                                     << "Ideal";
    QTest::newRow("0#5 kg, 170 cm") << "0#5"
                                    << "170"
                                    << "0#2"
                                    << "Bajo peso";
    QTest::newRow("88#2 kg, 170 cm") << "88#2"
                                     << "170"
                                     << "30#5"
                                     << "Sobrepeso";
    QTest::newRow("75#8 kg, 200 cm") << "75#8"
                                     << "200"
                                     << "18#9"
                                     << "Bajo peso";
    QTest::newRow("112#2 kg, 200 cm") << "112#2"
                                      << "200"
                                      << "28"
                                      << "Ideal";
    QTest::newRow("70 kg, 170#0 cm") << "70"
                                     << "170#0"
                                     << "24#2"
                                     << "Ideal";
    QTest::newRow("# kg, 170 cm") << "#"
                                  << "170"
                                  << "0"
                                  << "Bajo peso";
}

void TestImcLocale::typedDecimals()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(QString, index);
    QFETCH(QString, result);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
    Type(Find<QLineEdit>(form, "PesoEdit"), Local(weight));
    Type(Find<QLineEdit>(form, "AlturaEdit"), Local(height));
    QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), Local(weight));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t{0});
    QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), Local(index));
    QCOMPARE(Find<QLabel>(form, "ResLbl")->text(), result);
    QCOMPARE(Find<TPicture>(form, "GoodImg")->isVisible(), result == QStringLiteral("Ideal"));
}

void TestImcLocale::pastedNumbers_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("index"); // empty when a box is due
    QTest::addColumn<QString>("box");
    QTest::newRow("negative weight") << "-2#34"
                                     << "170"
                                     << ""
                                     << "El Peso no puede ser negativo";
    QTest::newRow("negative height") << "70"
                                     << "-170"
                                     << ""
                                     << "La Altura no puede ser negativa";
    // Zero is no negative number: a weight of -0 is 0 and computes.
    QTest::newRow("weight -0") << "-0"
                               << "170"
                               << "0"
                               << "";
    // Both wrong: the height's zero is told first, as before.
    QTest::newRow("height 0, weight negative") << "-70"
                                               << "0"
                                               << ""
                                               << "La Altura no puede ser cero";
    QTest::newRow("exponent") << "7#05E1"
                              << "1#7e2"
                              << "24#4"
                              << "";
    QTest::newRow("height 0#0") << "70"
                                << "0#0"
                                << ""
                                << "La Altura no puede ser cero";
    QTest::newRow("height #") << "70"
                              << "#"
                              << ""
                              << "La Altura no puede ser cero";
    QTest::newRow("thousands") << "1#000#5"
                               << "170"
                               << ""
                               << "'1#000#5' no es un valor de punto flotante válido.";
}

void TestImcLocale::pastedNumbers()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(QString, index);
    QFETCH(QString, box);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
    // Pasted text reaches the fields unfiltered.
    Find<QLineEdit>(form, "PesoEdit")->setText(Local(weight));
    Find<QLineEdit>(form, "AlturaEdit")->setText(Local(height));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    if (box.isEmpty()) {
        QCOMPARE(f.boxes.size(), std::size_t{0});
        QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), Local(index));
    } else {
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].text, Local(box));
        QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), QStringLiteral("0.0"));
    }
}

// The separators of other locales, typed as their users would: the full
// stop always passes the key filter (and is then no number under a comma),
// any other is dropped.
void TestImcLocale::otherSeparators_data()
{
    QTest::addColumn<QString>("separator");
    const std::pair<const char*, QChar> separators[] = {
        {"full stop", u'.'}, {"comma", u','}, {"Arabic decimal separator", QChar(0x066B)}};
    for (const auto& [name, separator] : separators) {
        if (separator != Separator())
            QTest::newRow(name) << QString(separator);
    }
}

void TestImcLocale::otherSeparators()
{
    QFETCH(QString, separator);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    Find<TPageControl>(form, "PageControl1")->setCurrentWidget(Find<TPage>(form, "TabSheet1"));
    Type(Find<QLineEdit>(form, "PesoEdit"), QStringLiteral("70") + separator + QStringLiteral("5"));
    Type(Find<QLineEdit>(form, "AlturaEdit"), QStringLiteral("170"));
    QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    if (separator == u".") {
        QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), QStringLiteral("70.5"));
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].text,
                 QStringLiteral("'70.5' no es un valor de punto flotante válido."));
    } else {
        QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), QStringLiteral("705"));
        QCOMPARE(f.boxes.size(), std::size_t{0});
        QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), Local(QStringLiteral("243#9")));
    }
}

QTEST_MAIN(TestImcLocale)
#include "tst_imclocale.moc"
