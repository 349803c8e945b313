// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates as text for the result labels.

#include "DateTime.h"
#include "RegionalSettings.h"

#include <string>
#include <string_view>

namespace movira {

// "8 de octubre de 2025"
inline constexpr std::string_view kLongDatePattern = "d\" de \"mmmm\" de \"yyyy";
// "octubre de 2025"
inline constexpr std::string_view kMonthCaptionPattern = "mmmm\" de \"yyyy";

// Pattern read left to right: "d" the day without leading zero, "mmmm" the
// locale's long month name as the locale spells it, "yyyy" the year with at
// least four digits, "..." copied without the quotes, anything else copied.
// Also understood, in either case: "dd" and "mm" two-digit day and month,
// "m" the month number, "yy" the last two digits of the year, '...' quoted.
std::string FormatDate(std::string_view pattern, TDateTime d, const RegionalSettings& settings);
std::string FormatDate(std::string_view pattern, TDateTime d); // current settings

} // namespace movira
