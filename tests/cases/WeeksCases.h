// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole weeks between today and a last period some days before it (or after
// it, when the date typed lies ahead): the date rule, the due-date
// computation and the FPP page's "n semanas" all count them so.

namespace movira::test {

struct WeeksCase {
    const char* name;
    int daysAgo; // the last period this many days before today; below 0 after it
    int weeks;
};

// clang-format off
inline constexpr WeeksCase kWeeksCases[] = {
    {"today",         0,   0},
    {"6 days ago",    6,   0},
    {"7 days ago",    7,   1},
    {"13 days ago",   13,  1},
    {"14 days ago",   14,  2},
    {"20 days ago",   20,  2},
    {"280 days ago",  280, 40},
    {"6 days ahead",  -6,  0},
    {"15 days ahead", -15, 2},
};
// clang-format on

} // namespace movira::test
