// SPDX-License-Identifier: GPL-3.0-or-later
// The fertile-days page through the real window.

#include "CalendarProbe.h"
#include "FormFixture.h"

#include "core/Clock.h"
#include "widgets/DateEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace movira;
using movira::test::CalendarView;
using movira::test::Days;
using movira::test::Find;
using movira::test::FormFixture;
using movira::test::ViewOf;

// Drives the fertile-days page the way a user does and checks what it then shows: two month
// calendars with their captions, message boxes, focus and status text. A test builds a
// FormFixture, checks that it is ready, and only then makes a FertilPage, whose constructor shows
// the page. Its compute fills in the date and both cycle lengths and clicks the button, and the
// outcome is read back from the widgets and the fixture. CalendarView is registered as a metatype
// so that it can be a column of test data.
Q_DECLARE_METATYPE(movira::test::CalendarView)

namespace {

// Holds a reference to the fixture's form, so it must not outlive the fixture. The form is
// dereferenced on construction, which is why the tests check f.ready first.
struct FertilPage {
    explicit FertilPage(FormFixture& f) : form(*f.form)
    {
        f.showPage(Find<TPage>(form, "FertilPg"));
    }
    // Both lengths must be in the lists, 22 to 35: setCurrentText on a list that is not editable
    // leaves the selection alone when no item matches, and the calculation would then run with the
    // earlier value.
    void compute(TDateTime lastPeriod, int minimum, int maximum)
    {
        Find<TDateEdit>(form, "FUM2Edit")->SetDate(lastPeriod);
        Find<QComboBox>(form, "MinimoCB")->setCurrentText(QString::number(minimum));
        Find<QComboBox>(form, "MaximoCB")->setCurrentText(QString::number(maximum));
        QTest::mouseClick(Find<QPushButton>(form, "CalcularBtn"), Qt::LeftButton);
    }
    TMoviraForm& form;
};

} // namespace

class TestFertilPage : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void firstShownLaterStartsOnTheWindowsMonth_data();
    void firstShownLaterStartsOnTheWindowsMonth();
    void results_data();
    void results();
    void minimumAboveMaximum();
    void emptyDateDoesNothing();
    void datesAtTheEndOfTheCalendar();
};

void TestFertilPage::layout()
{
    FormFixture f;
    QVERIFY(f.ready);
    FertilPage page(f);
    TMoviraForm& form = *f.form;
    QStringList expected;
    // Both ends are included, giving 14 entries, and the comparison below also fixes their order.
    for (int days = 22; days <= 35; ++days)
        expected << QString::number(days);
    for (QComboBox* list : {Find<QComboBox>(form, "MinimoCB"), Find<QComboBox>(form, "MaximoCB")}) {
        QVERIFY(!list->isEditable());
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(list->currentText(), QStringLiteral("28"));
    }
    QCOMPARE(Find<QComboBox>(form, "MinimoCB")->geometry(), QRect(219, 70, 73, 21));
    QCOMPARE(Find<QComboBox>(form, "MaximoCB")->geometry(), QRect(342, 70, 73, 21));
    QCOMPARE(Find<TDateEdit>(form, "FUM2Edit")->geometry(), QRect(19, 70, 121, 21));
    QCOMPARE(Find<QPushButton>(form, "CalcularBtn")->geometry(), QRect(19, 104, 75, 25));
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF1")->geometry(), QRect(19, 220, 197, 106));
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF2")->geometry(), QRect(221, 220, 197, 106));
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF1")->ColorLight(), QColor(0, 255, 0));
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF1")->ColorLightSelect(), QColor(255, 0, 0));
}

void TestFertilPage::firstShownLaterStartsOnTheWindowsMonth_data()
{
    QTest::addColumn<TDateTime>("opened");
    QTest::addColumn<TDateTime>("shown");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<QString>("secondCaption");
    QTest::newRow("the same day") << EncodeDate(2025, 12, 15) << EncodeDate(2025, 12, 15)
                                  << "diciembre de 2025"
                                  << "enero de 2026";
    // Counting from the day the page is shown would give "enero de 2026" and "febrero de 2026"
    // instead.
    QTest::newRow("over midnight into a new year")
        << EncodeDate(2025, 12, 31) << EncodeDate(2026, 1, 1) << "diciembre de 2025"
        << "enero de 2026";
    // February has no 31st, so this row also checks that one month on from 31 January stays in
    // February and does not spill into March.
    QTest::newRow("31 January, shown in March")
        << EncodeDate(2026, 1, 31) << EncodeDate(2026, 3, 2) << "enero de 2026"
        << "febrero de 2026";
}

// The page is built when it is first shown, but it starts as if it had been
// built with the window: on the month of the day the window was opened, as
// the due-date page does.
void TestFertilPage::firstShownLaterStartsOnTheWindowsMonth()
{
    QFETCH(TDateTime, opened);
    QFETCH(TDateTime, shown);
    QFETCH(QString, firstCaption);
    QFETCH(QString, secondCaption);
    FormFixture f(opened);
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    // If the page were already built here, the later clock below could not affect it and the test
    // would prove nothing.
    QVERIFY(!Find<TPage>(form, "FertilPg")->IsBuilt());
    {
        FixedClock later(shown);
        // Confirms that the later day is in force before the page is shown and built.
        QCOMPARE(Today(), shown);
        FertilPage page(f);
    }
    QCOMPARE(Find<QLabel>(form, "Fer1Lbl")->text(), firstCaption);
    QCOMPARE(Find<QLabel>(form, "Fer2Lbl")->text(), secondCaption);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF1")->DisplayDate(), opened);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF2")->DisplayDate(), AddMonths(opened, 1));
    // Default drawing is still off because nothing has been calculated; results() expects it on
    // after a calculation.
    QVERIFY(!Find<TCalendarLighted>(form, "CalendarF1")->DefaultDrawing());
    QVERIFY(!Find<TCalendarLighted>(form, "CalendarF2")->DefaultDrawing());
    // The due-date page has its own pair of captions, and both pages must open on the same two
    // months.
    QCOMPARE(Find<QLabel>(form, "Fer1Lbl")->text(), Find<QLabel>(form, "Cal1Lbl")->text());
    QCOMPARE(Find<QLabel>(form, "Fer2Lbl")->text(), Find<QLabel>(form, "Cal2Lbl")->text());
}

void TestFertilPage::results_data()
{
    QTest::addColumn<TDateTime>("lastPeriod");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<CalendarView>("first");
    QTest::addColumn<QString>("secondCaption");
    QTest::addColumn<CalendarView>("second");
    // In these rows the run starts minimum - 19 days after the last period and ends maximum - 12
    // days after it. Here that is 9 and 16 days after 20 January, so 29 January to 5 February. The
    // third number of a view is the day of ovulation, 2 February, and both calendars carry that
    // day number whichever month it falls in.
    QTest::newRow("28/28 across two months")
        << EncodeDate(2025, 1, 20) << 28 << 28 << "enero de 2025"
        << CalendarView{2025, 1, 2, Days(29, 31)} << "febrero de 2025"
        << CalendarView{2025, 2, 2, Days(1, 5)};
    // The run is now nine days, 29 January to 6 February. Its middle day is 2 February, but the
    // expected ovulation is the day after: half of an odd length is rounded up, so 5 days are
    // added to the 29th.
    QTest::newRow("28/29: odd run, ovulation a day later")
        << EncodeDate(2025, 1, 20) << 28 << 29 << "enero de 2025"
        << CalendarView{2025, 1, 3, Days(29, 31)} << "febrero de 2025"
        << CalendarView{2025, 2, 3, Days(1, 6)};
    // The start is 22 - 19 = 3 days after 1 March and the end 35 - 12 = 23 days after, so 4 to 24
    // March. The second calendar still moves to April, with no days lit.
    QTest::newRow("22/35 inside one month") << EncodeDate(2025, 3, 1) << 22 << 35 << "marzo de 2025"
                                            << CalendarView{2025, 3, 15, Days(4, 24)}
                                            << "abril de 2025" << CalendarView{2025, 4, 15, {}};
    // Ten days from 24 February to 5 March; half of them added to the start gives 1 March, past
    // the end of February.
    QTest::newRow("ovulation on the first of the month")
        << EncodeDate(2025, 2, 15) << 28 << 30 << "febrero de 2025"
        << CalendarView{2025, 2, 1, Days(24, 28)} << "marzo de 2025"
        << CalendarView{2025, 3, 1, Days(1, 5)};
}

void TestFertilPage::results()
{
    QFETCH(TDateTime, lastPeriod);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, firstCaption);
    QFETCH(CalendarView, first);
    QFETCH(QString, secondCaption);
    QFETCH(CalendarView, second);
    FormFixture f;
    QVERIFY(f.ready);
    FertilPage page(f);
    page.compute(lastPeriod, minimum, maximum);
    QVERIFY(f.boxes.empty());
    QCOMPARE(Find<QLabel>(*f.form, "Fer1Lbl")->text(), firstCaption);
    QCOMPARE(Find<QLabel>(*f.form, "Fer2Lbl")->text(), secondCaption);
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF1")), first);
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF2")), second);
    // Together with the checks for a page not yet calculated, this shows that the calculation is
    // what turns default drawing on.
    QVERIFY(Find<TCalendarLighted>(*f.form, "CalendarF1")->DefaultDrawing());
    QVERIFY(Find<TCalendarLighted>(*f.form, "CalendarF2")->DefaultDrawing());
    // The due-date page is not touched.
    QVERIFY(!Find<TCalendarLighted>(*f.form, "CalendarL1")->DefaultDrawing());
    QCOMPARE(Find<QLabel>(*f.form, "FPPLbl")->text(), QStringLiteral("0 de 0 de 0"));
}

void TestFertilPage::minimumAboveMaximum()
{
    FormFixture f;
    QVERIFY(f.ready);
    FertilPage page(f);
    // Puts a known result on the page, so that the refused calculations below can be seen to leave
    // it alone.
    page.compute(EncodeDate(2025, 3, 1), 22, 35);
    const CalendarView first = ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF1"));
    const CalendarView second = ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF2"));

    // The check comes first: it is made even with an empty date.
    for (const TDateTime date : {EncodeDate(2025, 1, 20), TDateTime(0)}) {
        // The count below must cover this round only, not the box from the round before.
        f.boxes.clear();
        // Focus starts away from the list; otherwise the second round would find it there from the
        // first and the focus check would pass by itself.
        Find<QPushButton>(*f.form, "CalcularBtn")->setFocus(Qt::TabFocusReason);
        page.compute(date, 30, 29);
        QCOMPARE(f.boxes.size(), std::size_t{1});
        QCOMPARE(f.boxes[0].kind, BoxKind::ErrorMessage);
        QCOMPARE(f.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(
            f.boxes[0].text,
            QStringLiteral("El valor del Ciclo Mínimo no puede ser mayor que el Ciclo Máximo"));
        QCOMPARE(f.focusName(), QStringLiteral("MinimoCB"));
        QCOMPARE(f.status(), QStringLiteral("Número de días del Ciclo Menstrual más corto"));
        QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF1")), first);
        QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF2")), second);
        // Calculating from 20 January would have changed this to "enero de 2025".
        QCOMPARE(Find<QLabel>(*f.form, "Fer1Lbl")->text(), QStringLiteral("marzo de 2025"));
    }
    // Equal lengths pass.
    f.boxes.clear();
    // The limit case: only a minimum strictly above the maximum is refused.
    page.compute(EncodeDate(2025, 1, 20), 29, 29);
    QVERIFY(f.boxes.empty());
    QCOMPARE(Find<QLabel>(*f.form, "Fer1Lbl")->text(), QStringLiteral("enero de 2025"));
}

void TestFertilPage::emptyDateDoesNothing()
{
    FormFixture f;
    QVERIFY(f.ready);
    FertilPage page(f);
    // A date of 0 stands for an empty field. No box appears and the page keeps its opening state,
    // the month of the fixture's default day.
    page.compute(0, 28, 28);
    QVERIFY(f.boxes.empty());
    QVERIFY(!Find<TCalendarLighted>(*f.form, "CalendarF1")->DefaultDrawing());
    QCOMPARE(Find<QLabel>(*f.form, "Fer1Lbl")->text(), QStringLiteral("diciembre de 2025"));

    // Gives the page a result first, so that "nothing changes" can be told apart from a page that
    // was never calculated.
    page.compute(EncodeDate(2025, 1, 20), 28, 28);
    // An impossible date typed by hand reads as no date: nothing changes.
    Find<TDateEdit>(*f.form, "FUM2Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(*f.form, "FUM2Edit")->selectAll();
    QTest::keyClick(Find<TDateEdit>(*f.form, "FUM2Edit"), Qt::Key_Backspace);
    // The digits are for 31 February. They go in as key presses because SetDate, used by compute,
    // would bypass the typing.
    QTest::keyClicks(Find<TDateEdit>(*f.form, "FUM2Edit"), QStringLiteral("3102"));
    QCOMPARE(Find<TDateEdit>(*f.form, "FUM2Edit")->Date(), 0.0);
    QTest::mouseClick(Find<QPushButton>(*f.form, "CalcularBtn"), Qt::LeftButton);
    QVERIFY(f.boxes.empty());
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF2")),
             (CalendarView{2025, 2, 2, Days(1, 5)}));
}

void TestFertilPage::datesAtTheEndOfTheCalendar()
{
    FormFixture f;
    QVERIFY(f.ready);
    FertilPage page(f);
    // A valid result comes first; the failure that follows must leave both calendars and the
    // caption as they were, with no half-finished update.
    page.compute(EncodeDate(2025, 1, 20), 28, 28);
    // The run would end in the year 10000.
    page.compute(EncodeDate(9999, 12, 20), 28, 28);
    // The run would go from 29 December 9999 to 5 January 10000. Its start can still be encoded
    // but its end cannot, and the user gets a single message.
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].text, QStringLiteral("Argumento inválido para codificación de fecha."));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF1")),
             (CalendarView{2025, 1, 2, Days(29, 31)}));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(*f.form, "CalendarF2")),
             (CalendarView{2025, 2, 2, Days(1, 5)}));
    QCOMPARE(Find<QLabel>(*f.form, "Fer2Lbl")->text(), QStringLiteral("febrero de 2025"));
}

// QTEST_MAIN creates the application object that widgets need before the tests run. The moc output
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestFertilPage)
#include "tst_fertilpage.moc"
