// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateTime.h"

#include "core/Errors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace movira {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

// The Gregorian calendar repeats every 400 years (146097 days, a whole number
// of weeks), so any year can be mapped into the range std::chrono::year holds.
constexpr int kCycleYears = 400;
constexpr int kCycleDays = 146097;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// A year of the same 400-year phase near 2000.
year NearYear(int y)
{
    return year{static_cast<int>(2000 + (y - FloorDiv(y, kCycleYears) * kCycleYears))};
}

constexpr std::int32_t SerialOf(int y, int m, int d)
{
    const sys_days days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
    return static_cast<std::int32_t>((days - kEpoch).count());
}

// Serials of 0001-01-01 and 9999-12-31.
constexpr std::int32_t kFirstSerial = SerialOf(kMinYear, 1, 1);
constexpr std::int32_t kLastSerial = SerialOf(kMaxYear, 12, 31);

} // namespace

bool IsLeapYear(int y)
{
    return NearYear(y).is_leap();
}

int DaysInMonth(int y, int m)
{
    if (m < 1 || m > 12)
        return 0;
    const year_month_day_last last{NearYear(y) / month{static_cast<unsigned>(m)}
                                   / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsValidDate(int y, int m, int d)
{
    return y >= kMinYear && y <= kMaxYear && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

TDateTime EncodeDate(int y, int m, int d)
{
    if (!IsValidDate(y, m, d))
        throw EDateEncodeError();
    return SerialOf(y, m, d);
}

std::optional<std::int32_t> TryDayOf(TDateTime d)
{
    const double whole = std::floor(d);
    // Written so that a NaN fails the test as well.
    if (!(whole >= std::numeric_limits<std::int32_t>::min()
          && whole <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

std::int32_t DayOf(TDateTime d)
{
    const std::optional<std::int32_t> day = TryDayOf(d);
    if (!day)
        throw EDateEncodeError();
    return *day;
}

CivilDate DecodeDate(TDateTime d)
{
    // Move the day by whole 400-year cycles to a day near the epoch, convert
    // there and move the year back.
    const std::int64_t serial = DayOf(d);
    const std::int64_t cycles = FloorDiv(serial, kCycleDays);
    const std::int64_t nearSerial = serial - cycles * kCycleDays;
    const year_month_day ymd{kEpoch + days{nearSerial}};
    return CivilDate{static_cast<int>(ymd.year()) + static_cast<int>(cycles) * kCycleYears,
                     static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool IsInCalendarRange(TDateTime d)
{
    const double whole = std::floor(d);
    return whole >= kFirstSerial && whole <= kLastSerial;
}

int DayOfWeek(TDateTime d)
{
    return static_cast<int>(weekday{kEpoch + days{DayOf(d)}}.c_encoding());
}

TDateTime AddDays(TDateTime d, int n)
{
    return d + n;
}

TDateTime AddMonths(TDateTime d, int n)
{
    const CivilDate date = DecodeDate(d);
    const double timeOfDay = d - std::floor(d);

    // Integer division and remainder truncate toward zero, so the remainder
    // carries the sign of n and the month can leave 1 ... 12 by at most 11.
    long long y = static_cast<long long>(date.year) + n / 12;
    int m = date.month + n % 12;
    if (m < 1) {
        --y;
        m += 12;
    } else if (m > 12) {
        ++y;
        m -= 12;
    }
    if (y < kMinYear || y > kMaxYear)
        throw EDateEncodeError();

    const int yy = static_cast<int>(y);
    const int dd = std::min(date.day, DaysInMonth(yy, m));
    const TDateTime day = EncodeDate(yy, m, dd);
    // A time of day a hair below midnight (d just below a whole day) can
    // round up to the next day when added; it must stay on the day reached.
    const TDateTime result = day + timeOfDay;
    return std::floor(result) == day ? result : std::nextafter(day + 1.0, day);
}

int YearNumber(TDateTime d)
{
    return DecodeDate(d).year;
}

int MonthNumber(TDateTime d)
{
    return DecodeDate(d).month;
}

int DayNumber(TDateTime d)
{
    return DecodeDate(d).day;
}

int MonthLength(TDateTime d)
{
    const CivilDate date = DecodeDate(d);
    return DaysInMonth(date.year, date.month);
}

int WholeWeeksBetween(TDateTime a, TDateTime b)
{
    return static_cast<int>(std::trunc(std::fabs(a - b) / 7.0));
}

} // namespace movira
