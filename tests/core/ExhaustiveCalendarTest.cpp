// SPDX-License-Identifier: GPL-3.0-or-later
// Every day of 0001-01-01 ... 9999-12-31 checked against a calendar counted
// here one day at a time and against Zeller's congruence, and AddMonths over
// whole spans of years against its rule written out with a month count.

#include "core/DateTime.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

namespace movira {

void PrintTo(const CivilDate& date, std::ostream* out)
{
    *out << date.year << "-" << date.month << "-" << date.day;
}

namespace {

bool Leap(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int LengthOf(int year, int month)
{
    static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kLength[month - 1];
}

// Zeller's congruence for the Gregorian calendar, turned to 0 Sunday ... 6 Saturday.
int ZellerWeekday(int year, int month, int day)
{
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    const int k = year % 100;
    const int j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; // 0 Saturday
    return (h + 6) % 7;
}

std::string Iso(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// A civil date that steps forward one day at a time, with its weekday.
struct DayCounter {
    int year = 1;
    int month = 1;
    int day = 1;
    int weekday = 1; // 0001-01-01 was a Monday

    void next()
    {
        weekday = (weekday + 1) % 7;
        if (day < LengthOf(year, month)) {
            ++day;
            return;
        }
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
};

TEST(ExhaustiveCalendar, EveryDayAgreesWithADayCounter)
{
    constexpr std::int32_t kFirst = -693593; // 0001-01-01; 1899-12-30 is day 0
    DayCounter c;
    std::int32_t serial = kFirst;
    for (;; ++serial, c.next()) {
        // Streamed only when an assertion fails.
        const auto at = [&] { return Iso(c.year, c.month, c.day); };
        ASSERT_EQ(EncodeDate(c.year, c.month, c.day), serial) << at();
        // Any time of the day belongs to the same date.
        for (const double time : {0.0, 0.5, 0.999}) {
            const TDateTime d = serial + time;
            ASSERT_EQ(DecodeDate(d), (CivilDate{c.year, c.month, c.day})) << at() << " + " << time;
            ASSERT_EQ(YearNumber(d), c.year) << at();
            ASSERT_EQ(MonthNumber(d), c.month) << at();
            ASSERT_EQ(DayNumber(d), c.day) << at();
            ASSERT_EQ(MonthLength(d), LengthOf(c.year, c.month)) << at();
            ASSERT_EQ(DayOfWeek(d), c.weekday) << at();
            ASSERT_TRUE(IsInCalendarRange(d)) << at();
        }
        ASSERT_EQ(ZellerWeekday(c.year, c.month, c.day), c.weekday) << at();
        if (c.day == 1)
            ASSERT_EQ(IsLeapYear(c.year), Leap(c.year)) << at();
        if (c.day == LengthOf(c.year, c.month)) {
            ASSERT_EQ(DaysInMonth(c.year, c.month), c.day) << at();
            ASSERT_TRUE(IsValidDate(c.year, c.month, c.day)) << at();
            ASSERT_FALSE(IsValidDate(c.year, c.month, c.day + 1)) << at();
        }
        if (c.year == 9999 && c.month == 12 && c.day == 31)
            break;
    }
    EXPECT_EQ(serial, 2958465);
    EXPECT_EQ(serial - kFirst + 1, 3652059); // days of the 9999 years
    EXPECT_FALSE(IsInCalendarRange(kFirst - 0.001));
    EXPECT_FALSE(IsInCalendarRange(serial + 1));
}

struct Span {
    int first;
    int last;
};

// AddMonths's rule counted in months since year 0: the count splits with
// floor division, and the day is lowered to the length of the month reached.
TEST(ExhaustiveCalendar, AddMonthsAgreesWithTheMonthCount)
{
    const Span spans[] = {{1, 30}, {1895, 1905}, {1996, 2030}, {9970, 9999}};
    constexpr double kTime = 0.375; // a time of day, exact in binary
    for (const Span& span : spans) {
        for (int year = span.first; year <= span.last; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (const int day : {1, 28, 29, 30, 31}) {
                    if (day > LengthOf(year, month))
                        continue;
                    const TDateTime from = EncodeDate(year, month, day) + kTime;
                    for (int offset = -24; offset <= 24; ++offset) {
                        const auto at = [&] {
                            return Iso(year, month, day) + " + " + std::to_string(offset)
                                + " months";
                        };
                        const int count = year * 12 + (month - 1) + offset;
                        const int toYear = count >= 0 ? count / 12 : -((-count + 11) / 12);
                        const int toMonth = count - toYear * 12 + 1;
                        if (toYear < 1 || toYear > 9999) {
                            ASSERT_THROW(AddMonths(from, offset), EDateEncodeError) << at();
                            continue;
                        }
                        const int toDay = std::min(day, LengthOf(toYear, toMonth));
                        const TDateTime to = AddMonths(from, offset);
                        ASSERT_EQ(DecodeDate(to), (CivilDate{toYear, toMonth, toDay})) << at();
                        ASSERT_EQ(to - EncodeDate(toYear, toMonth, toDay), kTime) << at();
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace movira
