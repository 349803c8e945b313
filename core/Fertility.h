// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fertile days by the calendar method: with the first day of the last period
// as cycle day 1, the run goes from cycle day (shortest cycle - 18) to cycle
// day (longest cycle - 11); ovulation is the day after the middle of the run.

#include "CalendarPair.h"
#include "DateTime.h"

namespace movira {

inline constexpr int kShortestCycle = 22;
inline constexpr int kLongestCycle = 35;

struct FertilityResult {
    int firstOffset = 0; // first fertile day, in days after the last period
    int lastOffset = 0;  // last fertile day, in days after the last period
    int spanDays = 0;    // lastOffset - firstOffset: the run has spanDays + 1 days
    TDateTime start = 0; // first fertile day
    TDateTime ovulation = 0;
    TDateTime end = 0; // last fertile day
    CalendarPair calendars;
};

// minCycle <= maxCycle. EDateEncodeError when a date shown would leave years 1 ... 9999.
FertilityResult ComputeFertileDays(TDateTime lastPeriod, int minCycle, int maxCycle);

} // namespace movira
