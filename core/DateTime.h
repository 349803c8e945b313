// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Serial dates. A TDateTime counts days since 1899-12-30 (day 0); the
// fraction is the time of day. The calendar is the proleptic Gregorian one,
// years 1 to 9999. The dates the pages handle carry no time of day.

#include <cstdint>
#include <optional>

namespace movira {

using TDateTime = double;

struct CivilDate {
    int year = 0;
    int month = 0; // 1 ... 12
    int day = 0;   // 1 ... 31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Serial of a civil date; EDateEncodeError when it is not a date of years 1 ... 9999.
TDateTime EncodeDate(int year, int month, int day);
inline TDateTime EncodeDate(const CivilDate& date)
{
    return EncodeDate(date.year, date.month, date.day);
}

// Civil date of the whole day of d (rounded toward minus infinity).
// Works for any serial that fits an int, also outside years 1 ... 9999.
CivilDate DecodeDate(TDateTime d);

// The whole day of d, rounded toward minus infinity, or nothing when that day
// does not fit an int32 (or d is not a number).
std::optional<std::int32_t> TryDayOf(TDateTime d);
// The same, with EDateEncodeError where TryDayOf gives nothing.
std::int32_t DayOf(TDateTime d);

// True when d lies on a day of years 1 ... 9999.
bool IsInCalendarRange(TDateTime d);

// Weekday of d: 0 Sunday ... 6 Saturday.
int DayOfWeek(TDateTime d);

TDateTime AddDays(TDateTime d, int days);

// Adds whole months, clamping the day to the length of the month reached and
// keeping d's time of day. EDateEncodeError when the year leaves 1 ... 9999.
TDateTime AddMonths(TDateTime d, int months);

int YearNumber(TDateTime d);
int MonthNumber(TDateTime d); // 1 ... 12
int DayNumber(TDateTime d);   // 1 ... 31
int MonthLength(TDateTime d); // days of d's month

// |a - b| in days, divided by 7 and truncated.
int WholeWeeksBetween(TDateTime a, TDateTime b);

} // namespace movira
