// SPDX-License-Identifier: GPL-3.0-or-later
// The due-date page through the real window, with the clock fixed.

#include "CalendarProbe.h"
#include "FormFixture.h"

#include "cases/DueDateCases.h"
#include "cases/WeeksCases.h"
#include "widgets/DateEdit.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace movira;
using movira::test::CalendarView;
using movira::test::Days;
using movira::test::Find;
using movira::test::FormFixture;
using movira::test::ViewOf;

Q_DECLARE_METATYPE(movira::test::CalendarView)

namespace {

// Enters a last-period date in the field and presses Enter.
void EnterDate(TMoviraForm& form, TDateTime date)
{
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(date);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
}

} // namespace

class TestFppPage : public QObject {
    Q_OBJECT
private slots:
    void creationStep_data();
    void creationStep();
    void results_data();
    void results();
    void weeks_data();
    void weeks();
    void triggers();
    void enterWithCalendarOpen();
    void emptyFieldLeavesPreviousResult();
    void typedDateWithShortYear_data();
    void typedDateWithShortYear();
    void closingLeavesTheFieldFirst();
    void datesAtTheEndOfTheCalendar();
};

void TestFppPage::creationStep_data()
{
    QTest::addColumn<TDateTime>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("31 January") << EncodeDate(2026, 1, 31) << "enero de 2026"
                                << "febrero de 2026";
    QTest::newRow("15 December") << EncodeDate(2025, 12, 15) << "diciembre de 2025"
                                 << "enero de 2026";
}

void TestFppPage::creationStep()
{
    QFETCH(TDateTime, today);
    QFETCH(QString, first);
    QFETCH(QString, second);
    FormFixture f(today);
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    QCOMPARE(Find<QLabel>(form, "Cal1Lbl")->text(), first);
    QCOMPARE(Find<QLabel>(form, "Cal2Lbl")->text(), second);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarL1")->DisplayDate(), today);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarL2")->DisplayDate(), AddMonths(today, 1));
    QVERIFY(!Find<TCalendarLighted>(form, "CalendarL1")->DefaultDrawing());
    QVERIFY(!Find<TCalendarLighted>(form, "CalendarL2")->DefaultDrawing());
    // The fertile-days page starts the same way when it is first shown.
    f.showPage(Find<TPage>(form, "FertilPg"));
    QCOMPARE(Find<QLabel>(form, "Fer1Lbl")->text(), first);
    QCOMPARE(Find<QLabel>(form, "Fer2Lbl")->text(), second);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF1")->DisplayDate(), today);
    QCOMPARE(Find<TCalendarLighted>(form, "CalendarF2")->DisplayDate(), AddMonths(today, 1));
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("0 de 0 de 0"));
    QCOMPARE(Find<QLabel>(form, "EALbl")->text(), QStringLiteral("0 semanas"));
    QVERIFY(Find<TDateEdit>(form, "FUM1Edit")->text().trimmed().remove(u'/').isEmpty());
}

void TestFppPage::results_data()
{
    QTest::addColumn<TDateTime>("lastPeriod");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<CalendarView>("first");
    QTest::addColumn<QString>("secondCaption");
    QTest::addColumn<CalendarView>("second");
    // The clock stands at 15 December 2025.
    for (const test::DueDateCase& c : test::kDueDateCases) {
        const int windowStart = DayNumber(EncodeDate(c.due) - 6);
        const CalendarView first{c.firstShown.year, c.firstShown.month, c.firstShown.day,
                                 Days(windowStart, windowStart + c.litOnFirst - 1)};
        const CalendarView second{c.secondShown.year, c.secondShown.month, c.secondShown.day,
                                  Days(1, 13 - c.litOnFirst)};
        QTest::newRow(c.name) << EncodeDate(c.lastPeriod) << c.dueText
                              << QStringLiteral("%1 semanas").arg(c.weeks) << c.firstCaption
                              << first << c.secondCaption << second;
    }
}

void TestFppPage::results()
{
    QFETCH(TDateTime, lastPeriod);
    QFETCH(QString, due);
    QFETCH(QString, weeks);
    QFETCH(QString, firstCaption);
    QFETCH(CalendarView, first);
    QFETCH(QString, secondCaption);
    QFETCH(CalendarView, second);
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    EnterDate(form, lastPeriod);
    QVERIFY(f.boxes.empty());
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), due);
    QCOMPARE(Find<QLabel>(form, "EALbl")->text(), weeks);
    QCOMPARE(Find<QLabel>(form, "Cal1Lbl")->text(), firstCaption);
    QCOMPARE(Find<QLabel>(form, "Cal2Lbl")->text(), secondCaption);
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")), first);
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL2")), second);
    QVERIFY(Find<TCalendarLighted>(form, "CalendarL1")->DefaultDrawing());
    QVERIFY(Find<TCalendarLighted>(form, "CalendarL2")->DefaultDrawing());

    // A second computation replaces the whole result.
    EnterDate(form, EncodeDate(2025, 1, 1));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")),
             (CalendarView{2025, 10, 8, Days(2, 14)}));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL2")), (CalendarView{2025, 11, 8, {}}));
}

void TestFppPage::weeks_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("weeks");
    for (const test::WeeksCase& c : test::kWeeksCases)
        QTest::newRow(c.name) << c.daysAgo << QStringLiteral("%1 semanas").arg(c.weeks);
}

void TestFppPage::weeks()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, weeks);
    FormFixture f;
    QVERIFY(f.ready);
    EnterDate(*f.form, AddDays(Today(), -daysAgo));
    QCOMPARE(Find<QLabel>(*f.form, "EALbl")->text(), weeks);
}

void TestFppPage::triggers()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    const QString expected = QStringLiteral("8 de octubre de 2025");

    // Leaving the field by Tab computes.
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Tab);
    QCOMPARE(f.focusName(), QStringLiteral("CerrarBtn"));
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), expected);

    // Picking a day in the drop-down calendar computes before the text changes.
    Find<TDateEdit>(form, "FUM1Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->setSelectedDate(QDate(2024, 5, 28));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QTRY_VERIFY(!Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("4 de marzo de 2025"));
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->Date(), EncodeDate(2024, 5, 28));

    // Leaving the fertile-days field never computes anything.
    f.showPage(Find<TPage>(form, "FertilPg"));
    Find<TDateEdit>(form, "FUM2Edit")->setFocus(Qt::TabFocusReason);
    Find<TDateEdit>(form, "FUM2Edit")->SetDate(EncodeDate(2025, 1, 1));
    QTest::keyClick(Find<TDateEdit>(form, "FUM2Edit"), Qt::Key_Tab);
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("4 de marzo de 2025"));
    QVERIFY(!Find<TCalendarLighted>(form, "CalendarF1")->DefaultDrawing());
    QVERIFY(f.boxes.empty());
}

void TestFppPage::enterWithCalendarOpen()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    EnterDate(form, EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->setSelectedDate(QDate(2024, 12, 27));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Enter);
    QTRY_VERIFY(!Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("3 de octubre de 2025"));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL2")),
             (CalendarView{2025, 10, 3, Days(1, 9)}));
}

void TestFppPage::emptyFieldLeavesPreviousResult()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    EnterDate(form, EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(0);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Tab);
    QCOMPARE(f.status(), QStringLiteral("Termina la ejecución de la calculadora"));
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 2025"));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")),
             (CalendarView{2025, 10, 8, Days(2, 14)}));
    QVERIFY(f.boxes.empty());
}

// A blank year is the two-digit year 99; two-digit years fall in the hundred
// years from 60 before the clock's year, which the test sets far from today
// too.
void TestFppPage::typedDateWithShortYear_data()
{
    QTest::addColumn<TDateTime>("today");
    QTest::addColumn<QString>("year"); // typed after day and month
    QTest::addColumn<QString>("due");
    QTest::newRow("blank year, 2025") << EncodeDate(2025, 12, 15) << ""
                                      << "10 de diciembre de 1999";
    QTest::newRow("66, 2025") << EncodeDate(2025, 12, 15) << "66"
                              << "10 de diciembre de 1966";
    QTest::newRow("blank year, 2070") << EncodeDate(2070, 6, 1) << ""
                                      << "10 de diciembre de 2099";
    QTest::newRow("66, 2070") << EncodeDate(2070, 6, 1) << "66"
                              << "10 de diciembre de 2066";
    QTest::newRow("blank year, 2170") << EncodeDate(2170, 6, 1) << ""
                                      << "10 de diciembre de 2199";
}

void TestFppPage::typedDateWithShortYear()
{
    QFETCH(TDateTime, today);
    QFETCH(QString, year);
    QFETCH(QString, due);
    FormFixture f(today);
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    // Typed straight away: the field has the focus from the start. Day and month typed in the
    // locale's order.
    const bool monthFirst =
        DateOrderOf(CurrentRegionalSettings().shortDateFormat) == DateOrder::MonthDayYear;
    QTest::keyClicks(Find<TDateEdit>(form, "FUM1Edit"),
                     (monthFirst ? QStringLiteral("0305") : QStringLiteral("0503")) + year);
    QTest::keyClick(Find<TDateEdit>(form, "FUM1Edit"), Qt::Key_Return);
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), due);
}

void TestFppPage::closingLeavesTheFieldFirst()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    QTest::mouseClick(Find<QPushButton>(form, "CerrarBtn"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 2025"));
    QVERIFY(!form.isVisible());
}

void TestFppPage::datesAtTheEndOfTheCalendar()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    EnterDate(form, EncodeDate(2025, 1, 1));

    // The month after a due date of December 9999 does not exist: the page
    // reports it and keeps showing the previous result.
    EnterDate(form, EncodeDate(9999, 3, 10));
    QCOMPARE(f.boxes.size(), std::size_t{1});
    QCOMPARE(f.boxes[0].kind, BoxKind::DefaultError);
    QCOMPARE(f.boxes[0].text, QStringLiteral("Argumento inválido para codificación de fecha."));
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 2025"));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")),
             (CalendarView{2025, 10, 8, Days(2, 14)}));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL2")), (CalendarView{2025, 11, 8, {}}));

    // Picked in the drop-down, such a day is refused as well: the field
    // keeps the date the page shows the results of.
    Find<TDateEdit>(form, "FUM1Edit")->SetDate(EncodeDate(2025, 1, 1));
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->setSelectedDate(QDate(9999, 3, 10));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QTRY_VERIFY(!Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QCOMPARE(f.boxes.size(), std::size_t{2});
    QCOMPARE(f.boxes[1].text, QStringLiteral("Argumento inválido para codificación de fecha."));
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->Date(), EncodeDate(2025, 1, 1));
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 2025"));

    // The first day of the calendar, picked in the drop-down, computes like
    // any other (the calendars never light days before 1899-12-31).
    Find<TDateEdit>(form, "FUM1Edit")
        ->SetDate(0); // Enter would first recompute the field's own date
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->setSelectedDate(QDate(1, 1, 1));
    QCOMPARE(Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->selectedDate(), QDate(1, 1, 1));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QCOMPARE(f.boxes.size(), std::size_t{2});
    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("8 de octubre de 0001"));
    QCOMPARE(Find<QLabel>(form, "Cal1Lbl")->text(), QStringLiteral("octubre de 0001"));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL1")), (CalendarView{1, 10, 8, {}}));
    QCOMPARE(ViewOf(*Find<TCalendarLighted>(form, "CalendarL2")), (CalendarView{1, 11, 8, {}}));
}

QTEST_MAIN(TestFppPage)
#include "tst_fpppage.moc"
