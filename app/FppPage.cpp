// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FppPage.h"

#include "app/CalendarPage.h"
#include "app/PageBuilder.h"

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/DueDate.h"
#include "widgets/CalendarLighted.h"
#include "widgets/Colors.h"
#include "widgets/DateEdit.h"
#include "widgets/Handlers.h"
#include "widgets/PageControl.h"

namespace movira {

TFppPage::TFppPage(TDateTime startDay, QWidget* parent) : TPage(parent), m_startDay(startDay) { }

void TFppPage::Build()
{
    const PageFonts fonts = PageFonts::Make();
    using enum LabelOption;

    AddFrame(this, "Shape4", {20, 120, 395, 25});
    AddTitleBar(this, "Shape2");
    QLabel* const fieldLabel = AddLabel(this, "Label1", QStringLiteral("Fec. Ult. Menstruación:"),
                                        {23, 55, 110, 13}, fonts.window, AutoSize);
    FPPLbl = AddLabel(this, "FPPLbl", QStringLiteral("0 de 0 de 0"), {19, 155, 198, 19},
                      fonts.result, Centred, colors::Red);
    AddLabel(this, "Label6", QStringLiteral("Fecha Probable"), {46, 124, 144, 16}, fonts.heading,
             Centred);
    AddLabel(this, "Label8", QStringLiteral("Fecha Probable de Parto"), {24, 11, 388, 19},
             fonts.title, Centred | Transparent | OnBand, colors::White);
    Cal1Lbl = AddCalendarHeading(this, "Shape5", "Cal1Lbl", fonts.caption, true);
    Cal2Lbl = AddCalendarHeading(this, "Shape6", "Cal2Lbl", fonts.caption, false);
    AddSwatch(this, "Shape7", {251, 62}, colors::Red);
    AddLabel(this, "Label9", QStringLiteral("Día probable de parto"), {269, 62, 104, 13},
             fonts.window, AutoSize);
    AddSwatch(this, "Shape8", {251, 80}, colors::Yellow);
    AddLabel(this, "Label10", QStringLiteral("Días de alta probabilidad"), {269, 80, 118, 13},
             fonts.window, AutoSize);
    AddLabel(this, "Label11", QStringLiteral("Edad actual aprox."), {246, 124, 144, 16},
             fonts.heading, Centred);
    EALbl = AddLabel(this, "EALbl", QStringLiteral("0 semanas"), {233, 155, 170, 19}, fonts.result,
                     Centred, colors::Red);

    FUM1Edit = new TDateEdit(this);
    FUM1Edit->setObjectName(QStringLiteral("FUM1Edit"));
    FUM1Edit->setGeometry(22, 71, 121, 21);
    SetHint(FUM1Edit, QStringLiteral("Escriba la Fecha de inicio de la Ultima Menstruación"));
    // A hook, not a slot: when the computation raises, the field refuses the
    // picked day and keeps its text, so nothing on the page changes.
    FUM1Edit->SetOnAcceptDate([this](TDateTime& date, bool&) { FUM1EditAcceptDate(date); });
    connect(FUM1Edit, &TDateEdit::dateEntered, this, Guarded(this, &TFppPage::FUM1EditDateEntered));

    CalendarL1 = AddPageCalendar(this, "CalendarL1", colors::Yellow, true);
    CalendarL2 = AddPageCalendar(this, "CalendarL2", colors::Yellow, false);
    RaiseAbove({FUM1Edit, CalendarL1, CalendarL2});

    SetTabStops({FUM1Edit});
    Describe(fieldLabel);
    ShowStartMonths(m_startDay, CalendarL1, Cal1Lbl, CalendarL2, Cal2Lbl);
}

void TFppPage::Describe(QLabel* fieldLabel)
{
    // Pages are announced by what they compute rather than by their short
    // tab captions; the label beside the field abbreviates.
    setAccessibleName(QStringLiteral("Fecha Probable de Parto"));
    DescribeDateField(FUM1Edit, fieldLabel,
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

void TFppPage::FUM1EditAcceptDate(TDateTime date)
{
    ShowDueDate(date, Asked::ByUser);
}

void TFppPage::FUM1EditDateEntered(TDateTime date)
{
    if (date > 0)
        ShowDueDate(date, Asked::ByUser);
}

void TFppPage::ControlLeft(QWidget* control)
{
    if (control != FUM1Edit)
        return;
    if (const TDateTime date = FUM1Edit->Date(); date > 0)
        ShowDueDate(date, Asked::ByPage);
}

void TFppPage::ShowDueDate(TDateTime lastPeriod, Asked asked)
{
    // Everything is computed before anything is shown, so a date whose
    // results leave the calendar's years changes nothing on the page.
    const DueDateResult result = ComputeDueDate(lastPeriod, Today());

    PrepareForResult(CalendarL1, CalendarL2);
    FPPLbl->setText(QString::fromStdString(FormatDate(kLongDatePattern, result.due)));
    ShowCalendarPair(result.calendars, CalendarL1, Cal1Lbl, CalendarL2, Cal2Lbl);
    EALbl->setText(QString::number(result.weeks) + QStringLiteral(" semanas"));

    const auto longDate = [](TDateTime date) {
        return QString::fromStdString(FormatDate(kLongDatePattern, date));
    };
    TellResult(QStringLiteral("Fecha probable de parto: %1. Edad actual aproximada: %2. "
                              "Días de alta probabilidad: del %3 al %4.")
                   .arg(FPPLbl->text(), EALbl->text(), longDate(result.windowStart),
                        longDate(result.windowEnd)),
               asked);
}

} // namespace movira
