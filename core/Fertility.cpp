// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fertility.h"

namespace movira {

FertilityResult ComputeFertileDays(TDateTime lastPeriod, int minCycle, int maxCycle)
{
    // Offsets from the last period, which is cycle day 1: the first fertile
    // day is cycle day minCycle - 18, the last maxCycle - 11.
    FertilityResult result;
    result.s = minCycle - 19;
    result.e = maxCycle - 12;
    result.n = result.e - result.s;
    result.start = AddDays(lastPeriod, result.s);
    result.ovulation = AddDays(lastPeriod, result.s + result.n / 2 + 1);
    result.end = AddDays(lastPeriod, result.e);
    result.calendars = PlaceRun(result.start, result.n, result.ovulation);
    return result;
}

} // namespace movira
