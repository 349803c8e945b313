// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fertility.h"

namespace movira {

FertilityResult ComputeFertileDays(TDateTime lastPeriod, int minCycle, int maxCycle)
{
    // Offsets from the last period, which is cycle day 1: the first fertile
    // day is cycle day minCycle - 18, the last maxCycle - 11.
    FertilityResult result;
    result.firstOffset = minCycle - 19;
    result.lastOffset = maxCycle - 12;
    result.spanDays = result.lastOffset - result.firstOffset;
    result.start = AddDays(lastPeriod, result.firstOffset);
    result.ovulation = AddDays(lastPeriod, result.firstOffset + result.spanDays / 2 + 1);
    result.end = AddDays(lastPeriod, result.lastOffset);
    result.calendars = PlaceRun(result.start, result.spanDays, result.ovulation);
    return result;
}

} // namespace movira
