// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DueDate.h"
#include "CoreTestDates.h"
#include "cases/DueDateCases.h"
#include "cases/WeeksCases.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace movira {
namespace {

using test::D;
using test::DueDateCase;
using test::Iso;
using test::IsoRun;
using test::kDueDateCases;
using test::kWeeksCases;
using test::WeeksCase;

TEST(ComputeDueDate, PlacesTheThirteenDayWindowOnTwoMonths)
{
    for (const DueDateCase& c : kDueDateCases) {
        SCOPED_TRACE(c.name);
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
    for (const WeeksCase& c : kWeeksCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeDueDate(today - c.daysAgo, today).weeks, c.weeks);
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
