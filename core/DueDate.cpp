// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DueDate.h"

namespace movira {

namespace {

constexpr int kPregnancyDays = 280;
constexpr int kWindowHalf = 6;

} // namespace

DueDateResult ComputeDueDate(TDateTime lastPeriod, TDateTime today)
{
    DueDateResult result;
    result.due = AddDays(lastPeriod, kPregnancyDays);
    result.windowStart = AddDays(result.due, -kWindowHalf);
    result.windowEnd = AddDays(result.due, kWindowHalf);
    result.calendars = PlaceRun(result.windowStart, 2 * kWindowHalf, result.due);
    result.weeks = WholeWeeksBetween(today, lastPeriod);
    return result;
}

} // namespace movira
