// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates in the core tests are written and compared as ISO text, so that a
// failure shows the days involved rather than serial numbers.

#include "core/DateTime.h"

#include <cstdio>
#include <string>
#include <vector>

namespace movira::test {

inline TDateTime D(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

inline std::string Iso(TDateTime d)
{
    const CivilDate c = DecodeDate(d);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buffer;
}

inline std::vector<std::string> Iso(const std::vector<TDateTime>& days)
{
    std::vector<std::string> text;
    for (TDateTime d : days)
        text.push_back(Iso(d));
    return text;
}

// from, from + 1, ..., from + count - 1
inline std::vector<std::string> IsoRun(TDateTime from, int count)
{
    std::vector<std::string> text;
    for (int k = 0; k < count; ++k)
        text.push_back(Iso(from + k));
    return text;
}

} // namespace movira::test
