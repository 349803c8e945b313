// SPDX-License-Identifier: GPL-3.0-or-later
// The body-mass-index page through the real window.

#include "FormFixture.h"

#include "cases/BmiCases.h"
#include "widgets/Colors.h"
#include "widgets/Picture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// Types a text into a field as a user would (through the key filter).
void Retype(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // Characters outside ASCII have no key code QTest knows: send them as
    // text, as an input method would.
    for (const QChar c : text) {
        const int code = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

struct ImcPage {
    explicit ImcPage(FormFixture& f) : form(*f.form) { f.showPage(Find<TPage>(form, "TabSheet1")); }
    void compute(const QString& weight, const QString& height)
    {
        Retype(Find<QLineEdit>(form, "PesoEdit"), weight);
        Retype(Find<QLineEdit>(form, "AlturaEdit"), height);
        QTest::mouseClick(Find<QPushButton>(form, "CalcIMCBtn"), Qt::LeftButton);
    }
    TMoviraForm& form;
};

} // namespace

class TestImcPage : public QObject {
    Q_OBJECT
private slots:
    void initialState();
    void results_data();
    void results();
    void keyFilter_data();
    void keyFilter();
    void commaLocale();
    void heightZero();
    void conversionErrors_data();
    void conversionErrors();
    void tooLargeForRounding();
    void marksAreTransparent();
    void legendReadableOnADarkDesktop_data();
    void legendReadableOnADarkDesktop();
};

void TestImcPage::initialState()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.showPage(Find<TPage>(form, "TabSheet1"));
    QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLineEdit>(form, "AlturaEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLabel>(form, "IMCLbl")->text(), QStringLiteral("0.0"));
    QCOMPARE(Find<QLabel>(form, "ResLbl")->text(), QStringLiteral("Ninguno"));
    QVERIFY(Find<TPicture>(form, "GoodImg")->isHidden());
    QVERIFY(Find<TPicture>(form, "BadImg")->isHidden());
    QVERIFY(!Find<TPicture>(form, "Image1")->isHidden());
    QVERIFY(!Find<TPicture>(form, "Image2")->isHidden());
    QCOMPARE(Find<QLineEdit>(form, "PesoEdit")->geometry(), QRect(19, 71, 95, 21));
    QCOMPARE(Find<QLineEdit>(form, "AlturaEdit")->geometry(), QRect(236, 71, 95, 21));
    QCOMPARE(Find<QPushButton>(form, "CalcIMCBtn")->geometry(), QRect(19, 107, 75, 25));
    QCOMPARE(Find<TPicture>(form, "BadImg")->geometry(), QRect(204, 180, 24, 24));
    QCOMPARE(Find<TPicture>(form, "GoodImg")->geometry(), QRect(203, 180, 24, 24));
    QCOMPARE(Find<TPicture>(form, "Image1")->geometry(), QRect(339, 111, 17, 16));
    QCOMPARE(Find<TPicture>(form, "Image2")->geometry(), QRect(219, 111, 16, 16));
}

void TestImcPage::results_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("verdict");
    for (const test::BmiCase& c : test::kBmiCases)
        QTest::newRow(c.name) << c.weight << c.height << c.shown << c.verdict;
}

void TestImcPage::results()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(QString, index);
    QFETCH(QString, verdict);
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    page.compute(weight, height);
    QVERIFY(f.boxes.empty());
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), index);
    QCOMPARE(Find<QLabel>(*f.form, "ResLbl")->text(), verdict);
    const bool ideal = verdict == QStringLiteral("Ideal");
    QCOMPARE(Find<TPicture>(*f.form, "GoodImg")->isVisible(), ideal);
    QCOMPARE(Find<TPicture>(*f.form, "BadImg")->isVisible(), !ideal);

    // A second result replaces the first, picture included.
    page.compute(ideal ? QStringLiteral("50") : QStringLiteral("70"), QStringLiteral("170"));
    QCOMPARE(Find<TPicture>(*f.form, "GoodImg")->isVisible(), !ideal);
    QCOMPARE(Find<TPicture>(*f.form, "BadImg")->isVisible(), ideal);
}

void TestImcPage::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits and full stop") << "72.5"
                                          << "72.5";
    QTest::newRow("letters, comma, minus") << "a7,-2b"
                                           << "72";
    QTest::newRow("plus and blank") << "+1 0"
                                    << "10";
    QTest::newRow("exponent letter") << "1e5"
                                     << "15";
    QTest::newRow("other script") << "٣4ж"
                                  << "4";
}

void TestImcPage::keyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    for (QLineEdit* field :
         {Find<QLineEdit>(*f.form, "PesoEdit"), Find<QLineEdit>(*f.form, "AlturaEdit")}) {
        Retype(field, typed);
        QCOMPARE(field->text(), kept);
        // Backspace is a control character and passes.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), kept.chopped(1));
    }
    // Pasted text is not filtered.
    Find<QLineEdit>(*f.form, "PesoEdit")->setText(QString());
    Find<QLineEdit>(*f.form, "PesoEdit")->insert(QStringLiteral("1e5,x"));
    QCOMPARE(Find<QLineEdit>(*f.form, "PesoEdit")->text(), QStringLiteral("1e5,x"));
}

void TestImcPage::commaLocale()
{
    FormFixture f;
    QVERIFY(f.ready);
    RegionalSettings settings = CurrentRegionalSettings();
    settings.decimalSeparator = ',';
    SetRegionalSettings(settings);
    ImcPage page(f);

    // The locale's separator can be typed, and "." still passes.
    Retype(Find<QLineEdit>(*f.form, "PesoEdit"), QStringLiteral("70,5"));
    QCOMPARE(Find<QLineEdit>(*f.form, "PesoEdit")->text(), QStringLiteral("70,5"));
    Retype(Find<QLineEdit>(*f.form, "AlturaEdit"), QStringLiteral("170"));
    QTest::mouseClick(Find<QPushButton>(*f.form, "CalcIMCBtn"), Qt::LeftButton);
    QVERIFY(f.boxes.empty());
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), QStringLiteral("24,4"));

    // A full stop is no decimal separator for the conversion here.
    page.compute(QStringLiteral("70.5"), QStringLiteral("170"));
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].text, QStringLiteral("'70.5' no es un valor de punto flotante válido."));
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), QStringLiteral("24,4"));
    ReadRegionalSettings();
}

void TestImcPage::heightZero()
{
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    page.compute(QStringLiteral("70"), QStringLiteral("170"));
    page.compute(QStringLiteral("0"), QStringLiteral("0"));
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].kind, BoxKind::ErrorMessage);
    QCOMPARE(f.boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(f.boxes[0].text, QStringLiteral("La Altura no puede ser cero"));
    QCOMPARE(f.focusName(), QStringLiteral("AlturaEdit"));
    QCOMPARE(f.status(), QStringLiteral("Escriba la Talla o Altura en centímetros"));
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), QStringLiteral("24.2"));
    QCOMPARE(Find<QLabel>(*f.form, "ResLbl")->text(), QStringLiteral("Ideal"));
    QVERIFY(Find<TPicture>(*f.form, "GoodImg")->isVisible());
}

void TestImcPage::conversionErrors_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty weight") << ""
                                  << "170"
                                  << "'' no es un valor de punto flotante válido.";
    QTest::newRow("empty height") << "70"
                                  << ""
                                  << "'' no es un valor de punto flotante válido.";
    QTest::newRow("pasted letters") << "setenta"
                                    << "170"
                                    << "'setenta' no es un valor de punto flotante válido.";
    QTest::newRow("thousands") << "70"
                               << "1,700"
                               << "'1,700' no es un valor de punto flotante válido.";
    QTest::newRow("two full stops") << "7.0.1"
                                    << "170"
                                    << "'7.0.1' no es un valor de punto flotante válido.";
}

void TestImcPage::conversionErrors()
{
    QFETCH(QString, weight);
    QFETCH(QString, height);
    QFETCH(QString, message);
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    page.compute(QStringLiteral("70"), QStringLiteral("170"));
    // Pasted, so the key filter does not stand in the way.
    Find<QLineEdit>(*f.form, "PesoEdit")->setText(weight);
    Find<QLineEdit>(*f.form, "AlturaEdit")->setText(height);
    Find<QPushButton>(*f.form, "CalcIMCBtn")->setFocus();
    QTest::mouseClick(Find<QPushButton>(*f.form, "CalcIMCBtn"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
    // The default box bears the program's title: its file's name, all but
    // the first letter in lower case ("Movira" for the program, "tst_imcpage"
    // for this test).
    QCOMPARE(f.boxes[0].caption, QStringLiteral("tst_imcpage"));
    QCOMPARE(f.boxes[0].text, message);
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), QStringLiteral("24.2"));
    QCOMPARE(Find<QLabel>(*f.form, "ResLbl")->text(), QStringLiteral("Ideal"));
    QCOMPARE(f.focusName(), QStringLiteral("CalcIMCBtn"));
}

void TestImcPage::tooLargeForRounding()
{
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    page.compute(QStringLiteral("50"), QStringLiteral("170"));
    page.compute(QStringLiteral("1000000000000000000"), QStringLiteral("100"));
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].text, QStringLiteral("Operación inválida de punto flotante."));
    QCOMPARE(Find<QLabel>(*f.form, "IMCLbl")->text(), QStringLiteral("17.3"));
    QVERIFY(Find<TPicture>(*f.form, "BadImg")->isVisible());
}

void TestImcPage::marksAreTransparent()
{
    FormFixture f;
    QVERIFY(f.ready);
    ImcPage page(f);
    page.compute(QStringLiteral("70"), QStringLiteral("170"));
    const QImage shot = Find<TPage>(*f.form, "TabSheet1")->grab().toImage();
    const QColor background = Find<TPage>(*f.form, "TabSheet1")->palette().color(QPalette::Window);
    for (TPicture* mark : {Find<TPicture>(*f.form, "GoodImg"), Find<TPicture>(*f.form, "Image1"),
                           Find<TPicture>(*f.form, "Image2")}) {
        QVERIFY(mark->Transparent());
        // The page shows through the magenta background of the bitmap.
        QCOMPARE(shot.pixelColor(mark->geometry().bottomLeft()), background);
        QCOMPARE(shot.pixelColor(mark->geometry().topRight()), background);
    }
}

void TestImcPage::legendReadableOnADarkDesktop_data()
{
    QTest::addColumn<bool>("darkBeforeFirstView");
    QTest::newRow("turns dark while the page is on view") << false;
    // The page's labels are then built under the dark palette: no palette
    // change ever reaches them.
    QTest::newRow("dark before the page is first shown") << true;
}

void TestImcPage::legendReadableOnADarkDesktop()
{
    QFETCH(bool, darkBeforeFirstView);
    FormFixture f;
    QVERIFY(f.ready);
    const auto textOf = [](QLabel* label) { return label->palette().color(QPalette::WindowText); };
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(32, 35, 38));
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    const auto setDesktopPalette = [](const QPalette& palette) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents(); // the palette reaches the widgets as posted events
    };

    if (darkBeforeFirstView) {
        QVERIFY(!Find<TPage>(*f.form, "TabSheet1")->IsBuilt());
        setDesktopPalette(dark);
        f.showPage(Find<TPage>(*f.form, "TabSheet1"));
    } else {
        f.showPage(Find<TPage>(*f.form, "TabSheet1"));
        QCOMPARE(textOf(Find<QLabel>(*f.form, "Label28")), QColor(128, 0, 0));
        QCOMPARE(textOf(Find<QLabel>(*f.form, "IMCLbl")), QColor(255, 0, 0));
        setDesktopPalette(dark);
    }
    QLabel* legend = Find<QLabel>(*f.form, "Label28");
    QVERIFY(colors::ContrastRatio(textOf(legend), QColor(32, 35, 38)) >= 3.0);
    QCOMPARE(textOf(legend).toHsl().hslHue(), QColor(128, 0, 0).toHsl().hslHue());
    QCOMPARE(textOf(Find<QLabel>(*f.form, "IMCLbl")),
             QColor(255, 0, 0)); // red reads on dark already
    QCOMPARE(textOf(Find<QLabel>(*f.form, "Label17")),
             QColor(255, 255, 255)); // white on the title bar

    setDesktopPalette(light);
    QCOMPARE(textOf(legend), QColor(128, 0, 0));
}

QTEST_MAIN(TestImcPage)
#include "tst_imcpage.moc"
