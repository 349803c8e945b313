// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Last periods, the due date 280 days on and how the thirteen days around it
// fall on the FPP page's two calendars: the core tests compare the
// computation's dates, the page's tests what the page shows on their clock.

#include "core/DateTime.h"

namespace movira::test {

struct DueDateCase {
    const char* name;
    CivilDate lastPeriod;
    CivilDate due;
    CivilDate firstShown;  // DisplayDate of the first calendar
    CivilDate secondShown; // DisplayDate of the second calendar
    int litOnFirst;        // days of the 13-day window in the first calendar's month
    // The page's texts, on the window tests' clock (15 December 2025).
    const char* dueText;
    int weeks;
    const char* firstCaption;
    const char* secondCaption;
};

// clang-format off
inline constexpr DueDateCase kDueDateCases[] = {
    // All thirteen days in October; November shows nothing lit.
    {"window inside one month", {2025, 1, 1}, {2025, 10, 8}, {2025, 10, 8}, {2025, 11, 8}, 13,
     "8 de octubre de 2025", 49, "octubre de 2025", "noviembre de 2025"},
    // February 26 ... 28 and March 1 ... 10.
    {"window across two months", {2024, 5, 28}, {2025, 3, 4}, {2025, 2, 4}, {2025, 3, 4}, 3,
     "4 de marzo de 2025", 80, "febrero de 2025", "marzo de 2025"},
    {"window from September", {2024, 12, 27}, {2025, 10, 3}, {2025, 9, 3}, {2025, 10, 3}, 4,
     "3 de octubre de 2025", 50, "septiembre de 2025", "octubre de 2025"},
    // The window starts on the last day of a month: only that day on the
    // first calendar.
    {"window starting on a month's last day", {2024, 10, 30}, {2025, 8, 6}, {2025, 7, 6}, {2025, 8, 6}, 1,
     "6 de agosto de 2025", 58, "julio de 2025", "agosto de 2025"},
    {"window starting on New Year's Eve", {2024, 4, 1}, {2025, 1, 6}, {2024, 12, 6}, {2025, 1, 6}, 1,
     "6 de enero de 2025", 89, "diciembre de 2024", "enero de 2025"},
    {"year change", {2024, 3, 28}, {2025, 1, 2}, {2024, 12, 2}, {2025, 1, 2}, 5,
     "2 de enero de 2025", 89, "diciembre de 2024", "enero de 2025"},
    // Leap February: 27, 28, 29.
    {"leap February", {2023, 5, 29}, {2024, 3, 4}, {2024, 2, 4}, {2024, 3, 4}, 3,
     "4 de marzo de 2024", 133, "febrero de 2024", "marzo de 2024"},
    // The month after is shorter: its display date is cut to April 30.
    {"shorter month after", {2024, 6, 24}, {2025, 3, 31}, {2025, 3, 31}, {2025, 4, 30}, 7,
     "31 de marzo de 2025", 77, "marzo de 2025", "abril de 2025"},
};
// clang-format on

} // namespace movira::test
