// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Probable delivery date (Naegele: last menstrual period + 280 days), the
// thirteen days of high probability around it and the gestational age.

#include "CalendarPair.h"
#include "DateTime.h"

namespace movira {

struct DueDateResult {
    TDateTime due = 0;
    TDateTime windowStart = 0; // due - 6: the first day of high probability
    TDateTime windowEnd = 0;   // due + 6: the last day of high probability
    int weeks = 0;             // whole weeks between today and the last period
    CalendarPair calendars;
};

// EDateEncodeError when a date shown would leave years 1 ... 9999.
DueDateResult ComputeDueDate(TDateTime lastPeriod, TDateTime today);

} // namespace movira
