// SPDX-License-Identifier: GPL-3.0-or-later
// The due-date page "FPP": from the first day of the last menstrual period,
// the probable delivery date, the gestational age and the thirteen days of
// high probability on two month calendars.

#include "app/CalendarPage.h"
#include "app/PageBuilder.h"
#include "app/rtMain.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/DueDate.h"
#include "widgets/CalendarLighted.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/Handlers.h"

#include <tuple>

namespace movira {

namespace {
constexpr int kLastPeriodTag = 10;
} // namespace

void TMoviraForm::createFppPage()
{
    QWidget* const page = FPPpg;
    const PageFonts fonts = PageFonts::Make();
    using enum LabelOption;

    Shape4 = AddFrame(page, "Shape4", {20, 120, 395, 25});
    Shape2 = AddTitleBar(page, "Shape2");
    Label1 = AddLabel(page, "Label1", QStringLiteral("Fec. Ult. Menstruación:"), {23, 55, 110, 13},
                      fonts.window, AutoSize);
    FPPLbl = AddLabel(page, "FPPLbl", QStringLiteral("0 de 0 de 0"), {19, 155, 198, 19},
                      fonts.result, Centred, colors::Red);
    Label6 = AddLabel(page, "Label6", QStringLiteral("Fecha Probable"), {46, 124, 144, 16},
                      fonts.heading, Centred);
    Label8 = AddLabel(page, "Label8", QStringLiteral("Fecha Probable de Parto"), {24, 11, 388, 19},
                      fonts.title, Centred | Transparent | OnBand, colors::White);
    std::tie(Shape5, Cal1Lbl) = AddCalendarHeading(page, "Shape5", "Cal1Lbl", fonts.caption, true);
    std::tie(Shape6, Cal2Lbl) = AddCalendarHeading(page, "Shape6", "Cal2Lbl", fonts.caption, false);
    Shape7 = AddSwatch(page, "Shape7", {251, 62}, colors::Red);
    Label9 = AddLabel(page, "Label9", QStringLiteral("Día probable de parto"), {269, 62, 104, 13},
                      fonts.window, AutoSize);
    Shape8 = AddSwatch(page, "Shape8", {251, 80}, colors::Yellow);
    Label10 = AddLabel(page, "Label10", QStringLiteral("Días de alta probabilidad"),
                       {269, 80, 118, 13}, fonts.window, AutoSize);
    Label11 = AddLabel(page, "Label11", QStringLiteral("Edad actual aprox."), {246, 124, 144, 16},
                       fonts.heading, Centred);
    EALbl = AddLabel(page, "EALbl", QStringLiteral("0 semanas"), {233, 155, 170, 19}, fonts.result,
                     Centred, colors::Red);

    FUM1Edit = new TDateEdit(page);
    FUM1Edit->setObjectName(QStringLiteral("FUM1Edit"));
    FUM1Edit->setGeometry(22, 71, 121, 21);
    SetTag(FUM1Edit, kLastPeriodTag);
    SetHint(FUM1Edit, QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación"));
    FUM1Edit->SetOnAcceptDate([this](QObject* sender, TDateTime& date, bool& action) {
        FUM1EditAcceptDate(sender, date, action);
    });
    FUM1Edit->SetOnKeyDown([this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        FUM1EditKeyDown(sender, key, shift);
    });

    CalendarL1 = AddPageCalendar(page, "CalendarL1", colors::Yellow, true);
    CalendarL2 = AddPageCalendar(page, "CalendarL2", colors::Yellow, false);
    RaiseAbove({FUM1Edit, CalendarL1, CalendarL2});

    AddTabStops(page, {FUM1Edit});
    AddCreationStep([this] { SetUpFppCalendars(); });
    AddExitStep([this](QObject* sender) { FppExitStep(sender); });
    describeFppPage();
}

void TMoviraForm::describeFppPage()
{
    // Pages are announced by what they compute rather than by their short
    // tab captions; the label beside the field abbreviates.
    FPPpg->setAccessibleName(QStringLiteral("Fecha Probable de Parto"));
    DescribeDateField(FUM1Edit, Label1,
                      QStringLiteral("Fecha de inicio de la última menstruación"));
    DescribeResult(FPPLbl, QStringLiteral("Fecha probable de parto"));
    DescribeResult(EALbl, QStringLiteral("Edad gestacional actual aproximada"));
    DescribeResult(Cal1Lbl,
                   QStringLiteral("Mes del primer calendario de la fecha probable de parto"));
    DescribeResult(Cal2Lbl,
                   QStringLiteral("Mes del segundo calendario de la fecha probable de parto"));
    const QString highProbability = QStringLiteral("día de alta probabilidad");
    const QString dueDay = QStringLiteral("día probable de parto");
    DescribeCalendar(CalendarL1, QStringLiteral("Primer mes de la fecha probable de parto"),
                     highProbability, dueDay);
    DescribeCalendar(CalendarL2, QStringLiteral("Segundo mes de la fecha probable de parto"),
                     highProbability, dueDay);
}

void TMoviraForm::SetUpFppCalendars()
{
    ShowStartMonths(m_startDay, CalendarL1, Cal1Lbl, CalendarL2, Cal2Lbl);
}

void TMoviraForm::FUM1EditAcceptDate(QObject*, TDateTime& aDate, bool&)
{
    // Everything is computed before anything is shown, so a date whose
    // results leave the calendar's years changes nothing on the page.
    const DueDateResult result = ComputeDueDate(aDate, Today());

    PrepareForResult(CalendarL1, CalendarL2);
    FPPLbl->setText(QString::fromStdString(FormatDate(kLongDatePattern, result.due)));
    ShowCalendarPair(result.calendars, CalendarL1, Cal1Lbl, CalendarL2, Cal2Lbl);
    EALbl->setText(QString::number(result.weeks) + QStringLiteral(" semanas"));

    const auto longDate = [](TDateTime date) {
        return QString::fromStdString(FormatDate(kLongDatePattern, date));
    };
    announceResult(QStringLiteral("Fecha probable de parto: %1. Edad actual aproximada: %2. "
                                  "Días de alta probabilidad: del %3 al %4.")
                       .arg(FPPLbl->text(), EALbl->text(), longDate(result.windowStart),
                            longDate(AddDays(result.windowStart, 12))));
}

void TMoviraForm::FUM1EditKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    TDateTime date = FUM1Edit->Date();
    if (date > 0) {
        bool action = true;
        FUM1EditAcceptDate(sender, date, action);
    }
}

void TMoviraForm::FppExitStep(QObject* sender)
{
    if (Tag(sender) != kLastPeriodTag)
        return;
    TDateTime date = FUM1Edit->Date();
    if (date > 0) {
        bool scratch = true;
        FUM1EditAcceptDate(sender, date, scratch);
    }
}

} // namespace movira
