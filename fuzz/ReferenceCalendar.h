// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The proleptic Gregorian calendar counted out by hand (400-, 100-, 4- and
// 1-year blocks), for judging the library's dates without going through
// std::chrono as the library does.

#include <cstdint>

namespace movira::fuzz {

struct RefDate {
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const RefDate&) const = default;
};

inline bool RefLeap(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

inline int RefMonthLength(std::int64_t year, int month)
{
    static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && RefLeap(year) ? 29 : kLength[month - 1];
}

inline std::int64_t FloorDivide(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days of 0001-01-01 before 1899-12-30, day 0 of the serials.
inline constexpr std::int64_t kDaysBeforeEpoch = 693593;
inline constexpr std::int64_t kDaysIn400Years = 146097;

inline std::int64_t RefSerial(const RefDate& date)
{
    // Whole 400-year blocks first, so that years before 1 count as well.
    const std::int64_t blocks = FloorDivide(date.year - 1, 400);
    const std::int64_t y = date.year - 1 - blocks * 400; // 0 ... 399 years into the block
    std::int64_t days = blocks * kDaysIn400Years + 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < date.month; ++m)
        days += RefMonthLength(date.year, m);
    return days + date.day - 1 - kDaysBeforeEpoch;
}

inline RefDate RefDateOf(std::int64_t serial)
{
    std::int64_t days = serial + kDaysBeforeEpoch; // days since 0001-01-01
    const std::int64_t blocks400 = FloorDivide(days, kDaysIn400Years);
    days -= blocks400 * kDaysIn400Years;
    // The last century of a block and the last year of a 4-year block are a day longer.
    std::int64_t blocks100 = days / 36524;
    if (blocks100 == 4)
        blocks100 = 3;
    days -= blocks100 * 36524;
    const std::int64_t blocks4 = days / 1461;
    days -= blocks4 * 1461;
    std::int64_t years = days / 365;
    if (years == 4)
        years = 3;
    days -= years * 365;

    RefDate date;
    date.year = 1 + blocks400 * 400 + blocks100 * 100 + blocks4 * 4 + years;
    date.month = 1;
    while (days >= RefMonthLength(date.year, date.month)) {
        days -= RefMonthLength(date.year, date.month);
        ++date.month;
    }
    date.day = static_cast<int>(days) + 1;
    return date;
}

} // namespace movira::fuzz
