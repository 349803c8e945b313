// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CalendarPair.h"

#include "core/Errors.h"

namespace movira {

CalendarPair PlaceRun(TDateTime runStart, int lastOffset, TDateTime anchor)
{
    // The run is contiguous, so its two ends bound every day lit.
    const TDateTime runEnd = AddDays(runStart, lastOffset);
    if (!IsInCalendarRange(runStart) || !IsInCalendarRange(runEnd) || !IsInCalendarRange(anchor))
        throw EDateEncodeError();

    CalendarPair pair;
    // AddMonths fails when the month moved to leaves the calendar.
    if (MonthNumber(runStart) == MonthNumber(anchor)) {
        pair.firstDisplayDate = anchor;
        pair.secondDisplayDate = AddMonths(anchor, 1);
    } else {
        pair.firstDisplayDate = AddMonths(anchor, -1);
        pair.secondDisplayDate = anchor;
    }

    // Days up to the last day of runStart's month stay on the first calendar;
    // a run that starts on that last day puts every later day on the second.
    const int lastDayOfMonth = MonthLength(runStart);
    bool onSecond = DayNumber(runStart) == lastDayOfMonth;
    pair.firstLitDays.push_back(runStart);
    for (int k = 1; k <= lastOffset; ++k) {
        const TDateTime day = AddDays(runStart, k);
        if (onSecond) {
            pair.secondLitDays.push_back(day);
        } else {
            pair.firstLitDays.push_back(day);
            onSecond = DayNumber(day) == lastDayOfMonth;
        }
    }
    return pair;
}

} // namespace movira
