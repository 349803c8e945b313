// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DueDate.h"
#include "CoreTestDates.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace movira {
namespace {

using test::D;
using test::Iso;
using test::IsoRun;

struct DueDateCase {
    CivilDate lastPeriod;
    CivilDate due;
    CivilDate firstShown;  // DisplayDate of the first calendar
    CivilDate secondShown; // DisplayDate of the second calendar
    int litOnFirst;        // days of the 13-day window in the first calendar's month
};

TEST(ComputeDueDate, PlacesTheThirteenDayWindowOnTwoMonths)
{
    const DueDateCase cases[] = {
        // All thirteen days in October; November shows nothing lit.
        {{2025, 1, 1}, {2025, 10, 8}, {2025, 10, 8}, {2025, 11, 8}, 13},
        // February 26 ... 28 and March 1 ... 10.
        {{2024, 5, 28}, {2025, 3, 4}, {2025, 2, 4}, {2025, 3, 4}, 3},
        {{2024, 12, 27}, {2025, 10, 3}, {2025, 9, 3}, {2025, 10, 3}, 4},
        // The window starts on the last day of a month: only that day on the first calendar.
        {{2024, 10, 30}, {2025, 8, 6}, {2025, 7, 6}, {2025, 8, 6}, 1},
        {{2024, 4, 1}, {2025, 1, 6}, {2024, 12, 6}, {2025, 1, 6}, 1},
        // Year change.
        {{2024, 3, 28}, {2025, 1, 2}, {2024, 12, 2}, {2025, 1, 2}, 5},
        // Leap February: 27, 28, 29.
        {{2023, 5, 29}, {2024, 3, 4}, {2024, 2, 4}, {2024, 3, 4}, 3},
        // The month after is shorter: its display date is cut to April 30.
        {{2024, 6, 24}, {2025, 3, 31}, {2025, 3, 31}, {2025, 4, 30}, 7},
    };
    for (const DueDateCase& c : cases) {
        SCOPED_TRACE(Iso(EncodeDate(c.lastPeriod)));
        const DueDateResult result =
            ComputeDueDate(EncodeDate(c.lastPeriod), EncodeDate(c.lastPeriod));

        EXPECT_EQ(Iso(result.due), Iso(EncodeDate(c.due)));
        const TDateTime windowStart = EncodeDate(c.due) - 6;
        EXPECT_EQ(Iso(result.windowStart), Iso(windowStart));
        EXPECT_EQ(Iso(result.windowEnd), Iso(EncodeDate(c.due) + 6));
        EXPECT_EQ(Iso(result.calendars.firstDisplayDate), Iso(EncodeDate(c.firstShown)));
        EXPECT_EQ(Iso(result.calendars.secondDisplayDate), Iso(EncodeDate(c.secondShown)));
        EXPECT_EQ(Iso(result.calendars.firstLitDays), IsoRun(windowStart, c.litOnFirst));
        EXPECT_EQ(Iso(result.calendars.secondLitDays),
                  IsoRun(windowStart + c.litOnFirst, 13 - c.litOnFirst));
    }
}

TEST(ComputeDueDate, WholeWeeksBetweenTodayAndTheLastPeriod)
{
    const TDateTime today = D(2025, 6, 15);
    const std::pair<int, int> cases[] = {{0, 0},   {-6, 0},    {-7, 1}, {-13, 1},
                                         {-20, 2}, {-280, 40}, {15, 2}};
    for (const auto& [lastPeriodOffset, weeks] : cases) {
        SCOPED_TRACE(lastPeriodOffset);
        EXPECT_EQ(ComputeDueDate(today + lastPeriodOffset, today).weeks, weeks);
    }
}

TEST(ComputeDueDate, FailsWhenAShownDateLeavesYears1To9999)
{
    // Due 9999-12-06: window from November 30, months November and December.
    EXPECT_NO_THROW(ComputeDueDate(D(9999, 3, 1), D(2025, 1, 1)));
    // Due 9999-12-07: the whole window in December, so the second calendar would need January
    // 10000.
    EXPECT_THROW(ComputeDueDate(D(9999, 3, 2), D(2025, 1, 1)), EDateEncodeError);
    EXPECT_THROW(ComputeDueDate(D(9999, 12, 31), D(2025, 1, 1)), EDateEncodeError);
    // Due 0001-01-07: the window starts on the first day of the calendar.
    EXPECT_NO_THROW(ComputeDueDate(D(1, 1, 7) - 280, D(2025, 1, 1)));
    // Due 0001-02-03: the first calendar shows 0001-01-03.
    EXPECT_NO_THROW(ComputeDueDate(D(1, 2, 3) - 280, D(2025, 1, 1)));
    // Due 0001-01-06: the window would start on 0000-12-31.
    EXPECT_THROW(ComputeDueDate(D(1, 1, 6) - 280, D(2025, 1, 1)), EDateEncodeError);
}

} // namespace
} // namespace movira
