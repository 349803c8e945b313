// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Both date pages show a run of days on two month calendars side by side: the
// first shows the month in which the run starts, the second the month after.

#include "DateTime.h"

#include <vector>

namespace movira {

struct CalendarPair {
    TDateTime firstDisplayDate = 0;  // DisplayDate of the left calendar
    TDateTime secondDisplayDate = 0; // DisplayDate of the right calendar
    std::vector<TDateTime> firstLitDays;
    std::vector<TDateTime> secondLitDays;
};

// The run is runStart ... runStart + lastOffset. The anchor (due date,
// ovulation) lies in the run and becomes the current day of the calendar that
// shows its month; the other calendar gets the anchor moved by one month.
// EDateEncodeError when a date leaves years 1 ... 9999.
CalendarPair PlaceRun(TDateTime runStart, int lastOffset, TDateTime anchor);

} // namespace movira
