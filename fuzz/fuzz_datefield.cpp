// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the value rules of the date field (DateFromFieldText).
//
// Input: byte 0 is the order ("M" month-day-year, "Y" year-month-day, any
// other byte day-month-year), byte 1 the separator, byte 2 the year width
// ("2" two digits, any other byte four), bytes 3 ... 6 the current year (four
// ASCII digits as written, clamped to 1 ... 9999; other bytes make a year of
// 1 ... 9999 from their value); the rest is the field's text.
//
// Properties:
// - It never throws, and gives 0 or a whole day of years 1 ... 9999.
// - The date is the one the rules below give, written out again here and
//   judged with a hand-counted calendar:
//   * a text of the layout's length with the separators in place is cut at
//     the fixed positions; any other text is cut at its separators, of which
//     it must have exactly two (and the separator must not be a blank);
//   * blanks inside a part are dropped; what is left must be digits, at most
//     four; a blank day or month gives 0, a blank year is the year 99;
//   * a year below 100 is moved by whole centuries into currentYear - 60 ...
//     currentYear + 39; the day must exist in that month and year and the year
//     must lie in 1 ... 9999, otherwise 0.
// - A date read back from the text the field writes for it is the same date
//   (with a two-digit year, for the years of the window).

#include "FuzzCheck.h"
#include "ReferenceCalendar.h"

#include "core/DateFieldText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace movira;
using namespace movira::fuzz;

namespace {

struct Input {
    DateFieldLayout layout;
    int currentYear = 2025;
    std::string text;
};

Input Decode(const std::uint8_t* data, std::size_t size)
{
    unsigned char head[7] = {'D', '/', '4', '2', '0', '2', '5'};
    std::copy(data, data + std::min(size, sizeof head), head);
    Input input;
    input.layout.order = head[0] == 'M' ? DateOrder::MonthDayYear
        : head[0] == 'Y'                ? DateOrder::YearMonthDay
                                        : DateOrder::DayMonthYear;
    input.layout.separator = static_cast<char>(head[1]);
    input.layout.fourDigitYear = head[2] != '2';
    if (std::all_of(head + 3, head + 7, [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        const int written =
            (head[3] - '0') * 1000 + (head[4] - '0') * 100 + (head[5] - '0') * 10 + (head[6] - '0');
        input.currentYear = std::clamp(written, 1, 9999);
    } else {
        input.currentYear =
            1 + static_cast<int>((head[3] | head[4] << 8 | head[5] << 16 | head[6] << 24) % 9999u);
    }
    if (size > sizeof head)
        input.text.assign(reinterpret_cast<const char*>(data) + sizeof head, size - sizeof head);
    return input;
}

enum class Part { Day, Month, Year };

std::array<Part, 3> Order(DateOrder order)
{
    if (order == DateOrder::MonthDayYear)
        return {Part::Month, Part::Day, Part::Year};
    if (order == DateOrder::YearMonthDay)
        return {Part::Year, Part::Month, Part::Day};
    return {Part::Day, Part::Month, Part::Year};
}

// The three pieces of the text, in the layout's order.
std::optional<std::array<std::string, 3>> Cut(const std::string& text,
                                              const DateFieldLayout& layout)
{
    const std::array<Part, 3> parts = Order(layout.order);
    const int yearWidth = layout.fourDigitYear ? 4 : 2;
    std::array<std::size_t, 3> widths{};
    for (int i = 0; i < 3; ++i)
        widths[i] = parts[i] == Part::Year ? yearWidth : 2;

    const char sep = layout.separator;
    const std::size_t length = widths[0] + widths[1] + widths[2] + 2;
    if (text.size() == length && text[widths[0]] == sep && text[widths[0] + 1 + widths[1]] == sep)
        return std::array<std::string, 3>{text.substr(0, widths[0]),
                                          text.substr(widths[0] + 1, widths[1]),
                                          text.substr(widths[0] + 1 + widths[1] + 1)};

    if (sep == ' ' || std::count(text.begin(), text.end(), sep) != 2)
        return std::nullopt;
    const std::size_t first = text.find(sep);
    const std::size_t second = text.find(sep, first + 1);
    return std::array<std::string, 3>{
        text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// A part's number; -1 when blank; nothing when it holds anything but blanks
// and at most four digits.
std::optional<int> Number(const std::string& piece)
{
    std::string digits;
    for (const char c : piece) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        digits += c;
    }
    if (digits.size() > 4)
        return std::nullopt;
    return digits.empty() ? -1 : std::stoi(digits);
}

std::int64_t Expected(const Input& input)
{
    const auto pieces = Cut(input.text, input.layout);
    if (!pieces)
        return 0;
    const std::array<Part, 3> parts = Order(input.layout.order);
    int day = -1;
    int month = -1;
    int year = -1;
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> n = Number((*pieces)[i]);
        if (!n)
            return 0;
        (parts[i] == Part::Day ? day : parts[i] == Part::Month ? month : year) = *n;
    }
    if (day < 0 || month < 0)
        return 0;
    if (year < 0)
        year = 99;
    if (year < 100) {
        int placed = input.currentYear - 60;
        while ((placed - year) % 100 != 0)
            ++placed;
        year = placed;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > RefMonthLength(year, month))
        return 0;
    return RefSerial(RefDate{year, month, day});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = Decode(data, size);
    const std::string shown = "'" + Printable(input.text) + "' (order "
        + std::to_string(static_cast<int>(input.layout.order)) + ", separator '"
        + Printable(std::string(1, input.layout.separator)) + "', "
        + (input.layout.fourDigitYear ? "four" : "two") + "-digit year, current year "
        + std::to_string(input.currentYear) + ")";

    TDateTime date = -1;
    try {
        date = DateFromFieldText(input.text, input.layout, input.currentYear);
    } catch (...) {
        Fail(shown + " raised an error");
    }
    const std::int64_t expected = Expected(input);
    Require(date == static_cast<double>(expected),
            shown + " gave " + std::to_string(date) + " instead of " + std::to_string(expected));

    // Two year digits hold only the years of the window.
    const std::int64_t year = date != 0 ? RefDateOf(static_cast<std::int64_t>(date)).year : 0;
    const bool writable = input.layout.fourDigitYear
        || (year >= input.currentYear - 60 && year <= input.currentYear + 39);
    if (date != 0 && writable) {
        const std::string written = FieldTextFromDate(date, input.layout);
        Require(DateFromFieldText(written, input.layout, input.currentYear) == date,
                shown + ": the text written for the date, '" + Printable(written)
                    + "', reads as another date");
    }
    return 0;
}
