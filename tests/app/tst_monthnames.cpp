// SPDX-License-Identifier: GPL-3.0-or-later
// Month and weekday names under the regional languages of Spain (one CTest
// entry per locale sets LANG and LC_ALL), with today 15 June 2025 and the
// due date computed from today. The names stand between "de" and "de" in a
// date and alone in a caption; the forms a language uses inside a date carry
// their own "de" or "d’" (Catalan, Asturian) or a case ending (Basque), and a
// language Qt has no names for (Aragonese in Qt 6.4) must not read "M03".

#include "FormFixture.h"

#include "core/DateTime.h"
#include "widgets/DateEdit.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <clocale>

using namespace movira;
using movira::test::FormFixture;

namespace {

struct Expected {
    const char* locale;
    const char* dueDate;     // FPPLbl
    const char* june;        // caption of June 2025
    const char* july;        // caption of July 2025
    const char* march;       // caption of March 2026
    const char* april;       // caption of April 2026
    const char* dropDown;    // the drop-down's caption for June 2025
    const char* sundayShort; // the drop-down's heading row
    const char* pickedDay;   // what a screen reader is told of the picked day
};

// 15 June 2025 is a Sunday; the due date 280 days later is 22 March 2026.
const Expected kExpected[] = {
    {"es_ES", "22 de marzo de 2026", "junio de 2025", "julio de 2025", "marzo de 2026",
     "abril de 2026", "Junio 2025", "dom", "domingo 15 de junio de 2025"},
    {"ca_ES", "22 de març de 2026", "juny de 2025", "juliol de 2025", "març de 2026",
     "abril de 2026", "Juny 2025", "dg.", "diumenge 15 de juny de 2025"},
    {"ast_ES", "22 de marzu de 2026", "xunu de 2025", "xunetu de 2025", "marzu de 2026",
     "abril de 2026", "Xunu 2025", "dom", "domingu 15 de xunu de 2025"},
    {"eu_ES", "22 de martxoa de 2026", "ekaina de 2025", "uztaila de 2025", "martxoa de 2026",
     "apirila de 2026", "Ekaina 2025", "ig.", "igandea 15 de ekaina de 2025"},
    // Galician capitalises its stand-alone names; inside a date they keep
    // the small letter.
    {"gl_ES", "22 de marzo de 2026", "xuño de 2025", "xullo de 2025", "marzo de 2026",
     "abril de 2026", "Xuño 2025", "dom.", "domingo 15 de xuño de 2025"},
};

// Aragonese has calendar names in Qt 6.8 and none in Qt 6.4, which
// answers with CLDR's root data ("M03"): there the program's Spanish
// fallbacks stand in.
const Expected kAragoneseOfQt = {"an_ES",
                                 "22 de marzo de 2026",
                                 "chunyo de 2025",
                                 "chuliol de 2025",
                                 "marzo de 2026",
                                 "abril de 2026",
                                 "Chunyo 2025",
                                 "dom",
                                 "dominche 15 de chunyo de 2025"};
const Expected kAragoneseFallbacks = {"an_ES",
                                      "22 de Marzo de 2026",
                                      "Junio de 2025",
                                      "Julio de 2025",
                                      "Marzo de 2026",
                                      "Abril de 2026",
                                      "Junio 2025",
                                      "dom",
                                      "Domingo 15 de Junio de 2025"};

const Expected* ExpectedForProcess()
{
    const QByteArray name = qgetenv("LC_ALL").split('.').value(0);
    if (name == "an_ES") {
        const bool qtHasNames =
            QLocale(QStringLiteral("an_ES")).standaloneMonthName(3) != QLatin1String("M03");
        return qtHasNames ? &kAragoneseOfQt : &kAragoneseFallbacks;
    }
    for (const Expected& expected : kExpected)
        if (name == expected.locale)
            return &expected;
    return nullptr;
}

template <class T> T* Control(const FormFixture& f, const char* name)
{
    return f.form->findChild<T*>(QLatin1String(name));
}

QString Text(const FormFixture& f, const char* label)
{
    const auto* control = Control<QLabel>(f, label);
    return control ? control->text() : QStringLiteral("(no %1)").arg(QLatin1String(label));
}

void ShowPage(const FormFixture& f, const char* name)
{
    auto* pages = Control<QTabWidget>(f, "PageControl1");
    for (int index = 0; index < pages->count(); ++index)
        if (pages->widget(index)->objectName() == QLatin1String(name))
            pages->setCurrentIndex(index);
}

} // namespace

class TestMonthNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dueDatePage();
    void fertilePage();
    void dropDownCalendar();

private:
    const Expected* m_expected = nullptr;
};

void TestMonthNames::initTestCase()
{
    m_expected = ExpectedForProcess();
    QVERIFY2(m_expected, "LC_ALL names none of the locales this test knows");
    // The C library really runs under the locale (the test command generates
    // it), as it does for a user of that language.
    const QByteArray wanted = qgetenv("LC_ALL");
    QCOMPARE(QByteArray(std::setlocale(LC_TIME, nullptr)), wanted);
}

void TestMonthNames::dueDatePage()
{
    FormFixture f(EncodeDate(2025, 6, 15));
    QVERIFY(f.ready);
    QCOMPARE(Text(f, "Cal1Lbl"), QString::fromUtf8(m_expected->june));
    QCOMPARE(Text(f, "Cal2Lbl"), QString::fromUtf8(m_expected->july));

    auto* field = Control<TDateEdit>(f, "FUM1Edit");
    QVERIFY(field);
    field->setFocus();
    field->SetDate(EncodeDate(2025, 6, 15));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(Text(f, "FPPLbl"), QString::fromUtf8(m_expected->dueDate));
    QCOMPARE(Text(f, "Cal1Lbl"), QString::fromUtf8(m_expected->march));
    QCOMPARE(Text(f, "Cal2Lbl"), QString::fromUtf8(m_expected->april));
}

void TestMonthNames::fertilePage()
{
    FormFixture f(EncodeDate(2025, 6, 15));
    QVERIFY(f.ready);
    ShowPage(f, "FertilPg");
    QCOMPARE(Text(f, "Fer1Lbl"), QString::fromUtf8(m_expected->june));
    QCOMPARE(Text(f, "Fer2Lbl"), QString::fromUtf8(m_expected->july));

    // A period on 15 June with cycles of 26 to 30 days: fertile days from
    // 23 June to 4 July, on the June and July calendars.
    auto* field = Control<TDateEdit>(f, "FUM2Edit");
    QVERIFY(field);
    field->SetDate(EncodeDate(2025, 6, 15));
    Control<QComboBox>(f, "MinimoCB")->setCurrentText(QStringLiteral("26"));
    Control<QComboBox>(f, "MaximoCB")->setCurrentText(QStringLiteral("30"));
    QTest::mouseClick(Control<QPushButton>(f, "CalcularBtn"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t{0});
    QCOMPARE(Text(f, "Fer1Lbl"), QString::fromUtf8(m_expected->june));
    QCOMPARE(Text(f, "Fer2Lbl"), QString::fromUtf8(m_expected->july));
}

void TestMonthNames::dropDownCalendar()
{
    FormFixture f(EncodeDate(2025, 6, 15));
    QVERIFY(f.ready);
    auto* field = Control<TDateEdit>(f, "FUM1Edit");
    QVERIFY(field);
    field->setFocus();
    field->OpenPopup();
    QVERIFY(field->IsPopupOpen());
    QCalendarWidget* calendar = field->PopupCalendar();
    QCOMPARE(calendar->selectedDate(), QDate(2025, 6, 15));

    QStringList captions;
    for (const QLabel* label : calendar->parentWidget()->findChildren<QLabel*>())
        captions << label->text();
    QVERIFY2(captions.contains(QString::fromUtf8(m_expected->dropDown)),
             qPrintable(captions.join(u'|')));

    // The heading row starts on Sunday (the model's row 0 holds the headings).
    auto* view = calendar->findChild<QTableView*>();
    QVERIFY(view);
    QCOMPARE(view->model()->index(0, 0).data().toString(),
             QString::fromUtf8(m_expected->sundayShort));

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    QVERIFY(grid);
    QAccessibleInterface* picked = grid->focusChild();
    QVERIFY(picked);
    QCOMPARE(picked->text(QAccessible::Name), QString::fromUtf8(m_expected->pickedDay));
    field->ClosePopup();
}

QTEST_MAIN(TestMonthNames)
#include "tst_monthnames.moc"
