// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateFormat.h"

#include <cstdio>

namespace movira {

namespace {

std::size_t RunLength(std::string_view pattern, std::size_t from, char lower)
{
    std::size_t end = from;
    while (end < pattern.size() && (pattern[end] | 0x20) == lower)
        ++end;
    return end - from;
}

std::string Padded(int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

} // namespace

std::string FormatDate(std::string_view pattern, TDateTime d, const RegionalSettings& settings)
{
    const CivilDate date = DecodeDate(d);
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            text += pattern.substr(i + 1, end - i - 1);
            i = end == pattern.size() ? end : end + 1;
            continue;
        }
        const char lower = static_cast<char>(c | 0x20);
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            const std::size_t run = RunLength(pattern, i, lower);
            i += run;
            if (lower == 'd')
                text += run >= 2 ? Padded(date.day, 2) : std::to_string(date.day);
            else if (lower == 'm')
                text += run >= 3 ? settings.longMonthNames[date.month - 1]
                                 : (run == 2 ? Padded(date.month, 2) : std::to_string(date.month));
            else
                text +=
                    run <= 2 ? Padded(((date.year % 100) + 100) % 100, 2) : Padded(date.year, 4);
            continue;
        }
        text += c;
        ++i;
    }
    return text;
}

std::string FormatDate(std::string_view pattern, TDateTime d)
{
    return FormatDate(pattern, d, CurrentRegionalSettings());
}

} // namespace movira
