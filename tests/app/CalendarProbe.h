// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads back what a lit calendar shows: its month, its current day and the
// days of its month that are lit.

#include "core/DateTime.h"
#include "widgets/CalendarLighted.h"

#include <QList>

namespace movira::test {

struct CalendarView {
    int year = 0;
    int month = 0;
    int currentDay = 0;
    QList<int> litDays;
    bool operator==(const CalendarView&) const = default;
};

inline CalendarView ViewOf(const TCalendarLighted& calendar)
{
    const CivilDate shown = DecodeDate(calendar.DisplayDate());
    CalendarView view{shown.year, shown.month, shown.day, {}};
    for (int day = 1; day <= DaysInMonth(shown.year, shown.month); ++day) {
        if (calendar.IsLightDay(EncodeDate(shown.year, shown.month, day)))
            view.litDays.append(day);
    }
    return view;
}

inline QList<int> Days(int first, int last)
{
    QList<int> days;
    for (int day = first; day <= last; ++day)
        days.append(day);
    return days;
}

inline char* toString(const movira::test::CalendarView& view)
{
    QString text = QStringLiteral("%1-%2 current %3 lit [")
                       .arg(view.year)
                       .arg(view.month)
                       .arg(view.currentDay);
    for (int day : view.litDays)
        text += QString::number(day) + u' ';
    return qstrdup(qPrintable(text.trimmed() + u']'));
}

} // namespace movira::test
