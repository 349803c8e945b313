// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTime.h"
#include "CoreTestDates.h"
#include "cases/WeeksCases.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace movira {
namespace {

using test::D;
using test::Iso;

TEST(DateTimeSerial, DayZeroIsThe30thOfDecember1899)
{
    EXPECT_EQ(D(1899, 12, 30), 0);
    EXPECT_EQ(D(1900, 1, 1), 2);
    EXPECT_EQ(D(2025, 1, 1), 45658);
    EXPECT_EQ(D(1, 1, 1), -693593);
    EXPECT_EQ(D(9999, 12, 31), 2958465);
}

TEST(DateTimeSerial, EncodeRejectsWhatIsNotADate)
{
    const CivilDate bad[] = {{2025, 2, 29}, {2024, 2, 30}, {2025, 4, 31},
                             {2025, 0, 1},  {2025, 13, 1}, {2025, 1, 0},
                             {0, 12, 31},   {10000, 1, 1}, {-5, 1, 1}};
    for (const CivilDate& date : bad) {
        SCOPED_TRACE(testing::Message() << date.year << "-" << date.month << "-" << date.day);
        EXPECT_FALSE(IsValidDate(date.year, date.month, date.day));
        EXPECT_THROW(EncodeDate(date), EDateEncodeError);
    }
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
}

TEST(DateTimeSerial, DecodeTakesTheWholeDayTowardMinusInfinity)
{
    EXPECT_EQ(Iso(D(2025, 10, 8) + 0.999), "2025-10-08");
    EXPECT_EQ(Iso(-0.25), "1899-12-29");
    EXPECT_EQ(DayOf(-0.25), -1);
    EXPECT_EQ(DayOf(1.75), 1);
    EXPECT_THROW(DayOf(std::nan("")), EDateEncodeError);
    EXPECT_THROW(DayOf(1e12), EDateEncodeError);
}

TEST(DateTimeSerial, EveryDayOfTheCalendarRoundTrips)
{
    int previousDay = 31;
    for (int serial = D(1, 1, 1); serial <= D(9999, 12, 31); ++serial) {
        const CivilDate date = DecodeDate(serial);
        // Consecutive serials are consecutive days.
        const bool nextDay = date.day == previousDay + 1;
        const bool newMonth = date.day == 1
            && previousDay
                == DaysInMonth(DecodeDate(serial - 1).year, DecodeDate(serial - 1).month);
        ASSERT_TRUE(nextDay || newMonth) << serial;
        ASSERT_EQ(EncodeDate(date), serial);
        previousDay = date.day;
    }
}

TEST(DateTimeSerial, DecodeWorksOutsideTheCalendarRange)
{
    // The Gregorian calendar repeats every 146097 days (400 years).
    const int cycle = 146097;
    const TDateTime y2000 = D(2000, 1, 1);
    EXPECT_EQ(DecodeDate(y2000 + 10000.0 * cycle), (CivilDate{4002000, 1, 1}));
    EXPECT_EQ(DecodeDate(y2000 - 10000.0 * cycle), (CivilDate{-3998000, 1, 1}));
    EXPECT_EQ(DecodeDate(D(1, 1, 1) - 1), (CivilDate{0, 12, 31}));
    EXPECT_EQ(DecodeDate(D(1, 3, 1) - 365 - 1), (CivilDate{0, 2, 29})); // year 0 is a leap year
    EXPECT_EQ(DecodeDate(D(9999, 12, 31) + 1), (CivilDate{10000, 1, 1}));
}

TEST(DateTimeSerial, CalendarRangeCoversYears1To9999WithTheirTimeOfDay)
{
    EXPECT_TRUE(IsInCalendarRange(D(1, 1, 1)));
    EXPECT_TRUE(IsInCalendarRange(D(9999, 12, 31) + 0.99));
    EXPECT_FALSE(IsInCalendarRange(D(1, 1, 1) - 0.01));
    EXPECT_FALSE(IsInCalendarRange(D(9999, 12, 31) + 1));
    EXPECT_FALSE(IsInCalendarRange(std::nan("")));
}

TEST(DateTimeSerial, DayOfWeekCountsFromSunday)
{
    EXPECT_EQ(DayOfWeek(D(2025, 10, 8)), 3);  // Wednesday
    EXPECT_EQ(DayOfWeek(D(1899, 12, 30)), 6); // Saturday
    EXPECT_EQ(DayOfWeek(D(1, 1, 1)), 1);      // Monday
    EXPECT_EQ(DayOfWeek(D(2025, 10, 5) + 0.5), 0);
}

struct MonthLengthCase {
    int year;
    int month;
    int days;
};

TEST(DateTimeMonths, MonthLengthFollowsTheLeapYearRule)
{
    const MonthLengthCase cases[] = {
        {2025, 1, 31},  {2025, 2, 28}, {2024, 2, 29}, {1900, 2, 28},  {2000, 2, 29}, {2100, 2, 28},
        {2400, 2, 29},  {4, 2, 29},    {1, 2, 28},    {2025, 4, 30},  {2025, 6, 30}, {2025, 9, 30},
        {2025, 11, 30}, {2025, 7, 31}, {2025, 8, 31}, {9999, 12, 31},
    };
    for (const MonthLengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days);
        EXPECT_EQ(MonthLength(D(c.year, c.month, 1)), c.days);
        EXPECT_EQ(MonthLength(D(c.year, c.month, c.days) + 0.5), c.days);
        if (c.month == 2)
            EXPECT_EQ(IsLeapYear(c.year), c.days == 29);
    }
}

struct AddMonthsCase {
    CivilDate from;
    int months;
    CivilDate to;
};

TEST(AddMonths, MovesTheMonthAndClampsTheDay)
{
    const AddMonthsCase cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},   {{2025, 1, 31}, 1, {2025, 2, 28}},
        {{2025, 3, 31}, -1, {2025, 2, 28}},  {{2025, 12, 15}, 1, {2026, 1, 15}},
        {{2025, 1, 15}, -1, {2024, 12, 15}}, {{2025, 5, 31}, -14, {2024, 3, 31}},
        {{2025, 11, 30}, 14, {2027, 1, 30}}, {{2025, 2, 10}, -13, {2024, 1, 10}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},  {{2024, 2, 29}, -48, {2020, 2, 29}},
        {{2025, 8, 31}, 0, {2025, 8, 31}},   {{2025, 10, 31}, -120, {2015, 10, 31}},
        {{9999, 11, 30}, 1, {9999, 12, 30}}, {{1, 2, 28}, -1, {1, 1, 28}},
        {{1, 1, 1}, 119987, {9999, 12, 1}},
    };
    for (const AddMonthsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Iso(EncodeDate(c.from)) << " + " << c.months);
        EXPECT_EQ(Iso(AddMonths(EncodeDate(c.from), c.months)), Iso(EncodeDate(c.to)));
    }
}

TEST(AddMonths, FailsWhenTheYearLeaves1To9999)
{
    EXPECT_THROW(AddMonths(D(1, 1, 15), -1), EDateEncodeError);
    EXPECT_THROW(AddMonths(D(9999, 12, 1), 1), EDateEncodeError);
    EXPECT_THROW(AddMonths(D(2025, 6, 1), 12 * 8000), EDateEncodeError);
    EXPECT_THROW(AddMonths(D(2025, 6, 1), INT_MAX), EDateEncodeError);
    EXPECT_THROW(AddMonths(D(2025, 6, 1), INT_MIN), EDateEncodeError);
    try {
        AddMonths(D(9999, 12, 1), 1);
    } catch (const EDateEncodeError& error) {
        EXPECT_STREQ(error.what(), "Argumento inválido para codificación de fecha");
    }
}

TEST(AddMonths, AcceptsADateOutsideTheRangeWhenTheResultIsInside)
{
    EXPECT_EQ(Iso(AddMonths(D(1, 1, 31) - 31, 1)), "0001-01-31"); // from 0000-12-31
}

TEST(AddMonths, KeepsTheTimeOfDay)
{
    EXPECT_DOUBLE_EQ(AddMonths(D(2025, 1, 31) + 0.75, 1), D(2025, 2, 28) + 0.75);
    EXPECT_DOUBLE_EQ(AddMonths(D(2025, 3, 15) + 0.25, -2), D(2025, 1, 15) + 0.25);
}

// A moment just before midnight: its time of day, added to the new day,
// would round up to the next day. Found by the AddMonths fuzz target.
TEST(AddMonths, AMomentBeforeMidnightStaysOnItsDay)
{
    const TDateTime beforeDayZero = -0x1.70ef54646d497p-57;
    EXPECT_EQ(DayOf(AddMonths(beforeDayZero, 0)), -1);
    const TDateTime late = std::nextafter(D(2025, 2, 1), 0.0); // 31 January, end of day
    EXPECT_EQ(DayOf(AddMonths(late, 1)), DayOf(D(2025, 2, 28)));
    EXPECT_LT(AddMonths(late, 1), D(2025, 3, 1));
}

TEST(DateTimeParts, YearMonthAndDayOfADate)
{
    const TDateTime d = D(2024, 2, 29) + 0.9;
    EXPECT_EQ(YearNumber(d), 2024);
    EXPECT_EQ(MonthNumber(d), 2);
    EXPECT_EQ(DayNumber(d), 29);
    EXPECT_EQ(AddDays(d, -29), D(2024, 1, 31) + 0.9);
}

TEST(WholeWeeksBetween, TruncatesTheAbsoluteDifference)
{
    const TDateTime today = D(2025, 6, 15);
    for (const test::WeeksCase& c : test::kWeeksCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeWeeksBetween(today, today - c.daysAgo), c.weeks);
        EXPECT_EQ(WholeWeeksBetween(today - c.daysAgo, today), c.weeks);
    }
}

} // namespace
} // namespace movira
