// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CalendarPage.h"

#include "core/DateFormat.h"
#include "widgets/CalendarLighted.h"

#include <QLabel>

namespace movira {

namespace {

void ShowMonth(TCalendarLighted* calendar, QLabel* caption, TDateTime date)
{
    calendar->SetDisplayDate(date);
    caption->setText(QString::fromStdString(FormatDate(kMonthCaptionPattern, date)));
}

} // namespace

TCalendarLighted* AddPageCalendar(QWidget* page, const char* name, const QColor& colorLight,
                                  bool first)
{
    auto* calendar = new TCalendarLighted(page);
    calendar->setObjectName(QString::fromLatin1(name));
    // Only the first calendar of a pair follows the current date.
    SetUpPageCalendar(*calendar, colorLight, /*useCurrentDate=*/first);
    calendar->move(first ? 19 : 221, 220);
    return calendar;
}

void ShowStartMonths(TDateTime today, TCalendarLighted* first, QLabel* firstCaption,
                     TCalendarLighted* second, QLabel* secondCaption)
{
    ShowMonth(first, firstCaption, today);
    ShowMonth(second, secondCaption, AddMonths(today, 1));
}

void PrepareForResult(TCalendarLighted* first, TCalendarLighted* second)
{
    first->ClearLightDays();
    second->ClearLightDays();
    first->SetDefaultDrawing(true);
    second->SetDefaultDrawing(true);
}

void ShowCalendarPair(const CalendarPair& pair, TCalendarLighted* first, QLabel* firstCaption,
                      TCalendarLighted* second, QLabel* secondCaption)
{
    ShowMonth(first, firstCaption, pair.firstDisplayDate);
    ShowMonth(second, secondCaption, pair.secondDisplayDate);
    for (const TDateTime day : pair.firstLitDays)
        first->AddLightDay(day);
    for (const TDateTime day : pair.secondLitDays)
        second->AddLightDay(day);
}

} // namespace movira
