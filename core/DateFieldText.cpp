// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateFieldText.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace movira {

namespace {

enum class Part { Day, Month, Year };

std::array<Part, 3> PartsInOrder(DateOrder order)
{
    switch (order) {
    case DateOrder::MonthDayYear:
        return {Part::Month, Part::Day, Part::Year};
    case DateOrder::YearMonthDay:
        return {Part::Year, Part::Month, Part::Day};
    case DateOrder::DayMonthYear:
        break;
    }
    return {Part::Day, Part::Month, Part::Year};
}

int WidthOf(Part part, const DateFieldLayout& layout)
{
    return part == Part::Year ? layout.yearWidth() : 2;
}

// The digits of one part with its blanks dropped: nullopt for a character
// that is no digit, -1 for a part that holds only blanks.
std::optional<int> ReadPart(std::string_view part)
{
    int value = 0;
    int digits = 0;
    for (const char c : part) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return std::nullopt;
        // Four digits make the widest part; more cannot be a date.
        if (++digits > 4)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return digits == 0 ? -1 : value;
}

// The three parts of the text in the layout's order, blanks kept.
std::optional<std::array<std::string_view, 3>> SplitText(std::string_view text,
                                                         const DateFieldLayout& layout)
{
    const std::array<Part, 3> parts = PartsInOrder(layout.order);
    std::array<std::string_view, 3> pieces;

    if (static_cast<int>(text.size()) == layout.textLength()) {
        std::size_t at = 0;
        bool fits = true;
        for (std::size_t i = 0; i < parts.size() && fits; ++i) {
            const auto width = static_cast<std::size_t>(WidthOf(parts[i], layout));
            pieces[i] = text.substr(at, width);
            at += width;
            if (i + 1 < parts.size()) {
                fits = text[at] == layout.separator;
                ++at;
            }
        }
        if (fits)
            return pieces;
    }

    // A text whose blanks were stripped: split it at the separators, unless
    // the separator is itself a blank and cannot be told from one.
    if (layout.separator == ' ')
        return std::nullopt;
    std::size_t start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t end =
            i + 1 < parts.size() ? text.find(layout.separator, start) : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        pieces[i] = text.substr(start, end - start);
        start = end + 1;
    }
    if (pieces[2].find(layout.separator) != std::string_view::npos)
        return std::nullopt;
    return pieces;
}

int PlaceInWindow(int year, int currentYear)
{
    const int start = YearWindowStart(currentYear);
    const int offset = ((year - start) % 100 + 100) % 100;
    return start + offset;
}

} // namespace

DateFieldLayout DateFieldLayoutFor(const RegionalSettings& settings)
{
    DateFieldLayout layout;
    layout.order = DateOrderOf(settings.shortDateFormat);
    layout.separator = settings.dateSeparator;
    layout.fourDigitYear = HasFourDigitYear(settings.shortDateFormat);
    return layout;
}

TDateTime DateFromFieldText(std::string_view text, const DateFieldLayout& layout, int currentYear)
{
    const auto pieces = SplitText(text, layout);
    if (!pieces)
        return 0;

    const std::array<Part, 3> parts = PartsInOrder(layout.order);
    int day = -1;
    int month = -1;
    int year = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<int> value = ReadPart((*pieces)[i]);
        if (!value)
            return 0;
        switch (parts[i]) {
        case Part::Day:
            day = *value;
            break;
        case Part::Month:
            month = *value;
            break;
        case Part::Year:
            year = *value;
            break;
        }
    }

    if (day < 0 || month < 0)
        return 0;
    if (year < 0)
        year = 99;
    if (year < 100)
        year = PlaceInWindow(year, currentYear);
    if (!IsValidDate(year, month, day))
        return 0;
    return EncodeDate(year, month, day);
}

std::string FieldTextFromDate(TDateTime d, const DateFieldLayout& layout)
{
    if (!std::isfinite(d) || !IsInCalendarRange(d))
        return BlankFieldText(layout);
    const CivilDate date = DecodeDate(d);

    std::string text;
    for (const Part part : PartsInOrder(layout.order)) {
        if (!text.empty())
            text += layout.separator;
        char digits[8];
        switch (part) {
        case Part::Day:
            std::snprintf(digits, sizeof digits, "%02d", date.day);
            break;
        case Part::Month:
            std::snprintf(digits, sizeof digits, "%02d", date.month);
            break;
        case Part::Year:
            if (layout.fourDigitYear)
                std::snprintf(digits, sizeof digits, "%04d", date.year);
            else
                std::snprintf(digits, sizeof digits, "%02d", date.year % 100);
            break;
        }
        text += digits;
    }
    return text;
}

std::string BlankFieldText(const DateFieldLayout& layout)
{
    std::string text;
    for (const Part part : PartsInOrder(layout.order)) {
        if (!text.empty())
            text += layout.separator;
        text.append(static_cast<std::size_t>(WidthOf(part, layout)), ' ');
    }
    return text;
}

} // namespace movira
