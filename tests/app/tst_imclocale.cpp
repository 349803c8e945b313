// SPDX-License-Identifier: GPL-3.0-or-later
// The body-mass-index page under the locale the test process runs in (one
// CTest entry per locale sets LANG and LC_ALL): QApplication hands that
// locale to the C library, as it does for every user, and typed decimals must
// read the same under a decimal comma as under a point.

#include "FormFixture.h"

#include "core/RegionalSettings.h"
#include "widgets/Picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <clocale>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// "#" stands for the locale's decimal separator.
QString Local(QString text)
{
    return text.replace(u'#', QChar::fromLatin1(CurrentRegionalSettings().decimalSeparator));
}

// Types text as a user would, through the key filter; the separator is
// typed with the key that carries it.
void Type(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

class TestImcLocale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void typedDecimals_data();
    void typedDecimals();
    void pastedNumbers_data();
    void pastedNumbers();
};

void TestImcLocale::initTestCase()
{
    // The C library really runs under the locale asked for (the test command
    // generates it); otherwise this test would prove nothing.
    ReadRegionalSettings();
    const QByteArray wanted = qgetenv("LC_ALL");
    QVERIFY(!wanted.isEmpty());
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), wanted);
    QCOMPARE(QChar::fromLatin1(CurrentRegionalSettings().decimalSeparator),
             QChar::fromLatin1(*std::localeconv()->decimal_point));
    qInfo("LC_NUMERIC %s, decimal separator '%s'", std::setlocale(LC_NUMERIC, nullptr),
          std::localeconv()->decimal_point);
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

QTEST_MAIN(TestImcLocale)
#include "tst_imclocale.moc"
