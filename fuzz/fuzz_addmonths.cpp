// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for AddMonths with any date and any count of months.
//
// Input: byte 0 picks how bytes 1 ... 8 make the date: an even byte takes a
// serial day near the calendar's years (bytes 1-4) plus a time of day (bytes
// 5-6); an odd byte takes the eight bytes as the double's bits. Bytes 9 ... 12
// are the months, a signed 32-bit count. Missing bytes count as zero.
//
// Properties: AddMonths either raises EDateEncodeError or returns a date of
// years 1 ... 9999, and which of the two, and the date, follow the rule
// written out a second way: count the months from year 0 (year x 12 + month
// - 1 + count), split that count with floor division, lower the day to the
// length of the month reached, keep the time of day. Dates are judged with a
// hand-counted calendar, not the library's.

#include "FuzzCheck.h"
#include "ReferenceCalendar.h"

#include "core/DateTime.h"
#include "core/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

using namespace movira;
using namespace movira::fuzz;

namespace {

struct Input {
    TDateTime date = 0;
    std::int32_t months = 0;
};

Input Decode(const std::uint8_t* data, std::size_t size)
{
    unsigned char bytes[13] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    Input input;
    if (bytes[0] % 2 == 0) {
        std::uint32_t day = 0;
        std::uint16_t time = 0;
        std::memcpy(&day, bytes + 1, sizeof day);
        std::memcpy(&time, bytes + 5, sizeof time);
        // -700000 ... 2970000 reaches a little beyond 0001-01-01 and 9999-12-31.
        input.date = -700000.0 + day % 3670000 + time / 65536.0;
    } else {
        std::memcpy(&input.date, bytes + 1, sizeof input.date);
    }
    std::memcpy(&input.months, bytes + 9, sizeof input.months);
    return input;
}

// The serial AddMonths must give, or nothing for the date-encoding error.
std::optional<std::int64_t> ExpectedDay(TDateTime d, std::int32_t months)
{
    const double whole = std::floor(d);
    // A date whose day does not fit an int cannot be taken apart (DayOf).
    if (!(whole >= std::numeric_limits<std::int32_t>::min()
          && whole <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    const RefDate from = RefDateOf(static_cast<std::int64_t>(whole));
    const std::int64_t count = from.year * 12 + (from.month - 1) + months;
    RefDate to;
    to.year = FloorDivide(count, 12);
    to.month = static_cast<int>(count - to.year * 12) + 1;
    if (to.year < 1 || to.year > 9999)
        return std::nullopt;
    to.day = std::min(from.day, RefMonthLength(to.year, to.month));
    return RefSerial(to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = Decode(data, size);
    char shown[128];
    std::snprintf(shown, sizeof shown, "AddMonths(%a, %d)", input.date, input.months);

    const std::optional<std::int64_t> expected = ExpectedDay(input.date, input.months);
    TDateTime result = 0;
    try {
        result = AddMonths(input.date, input.months);
    } catch (const EDateEncodeError&) {
        Require(!expected,
                std::string(shown)
                    + " raised the date-encoding error for a date of years 1 ... 9999");
        return 0;
    }
    Require(expected.has_value(),
            std::string(shown) + " gave a result instead of the date-encoding error");

    const double resultDay = std::floor(result);
    Require(resultDay == static_cast<double>(*expected),
            std::string(shown) + " gave day " + std::to_string(resultDay) + " instead of "
                + std::to_string(*expected));

    // The time of day survives, up to the rounding of one addition.
    const double timeBefore = input.date - std::floor(input.date);
    const double timeAfter = result - resultDay;
    const double ulp = std::nextafter(std::max(std::fabs(result), 1.0), INFINITY)
        - std::max(std::fabs(result), 1.0);
    Require(std::fabs(timeAfter - timeBefore) <= ulp, std::string(shown) + " lost the time of day");
    return 0;
}
