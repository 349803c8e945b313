// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's regional settings as the computations use them. The window reads
// them from the system locale at start-up and whenever the locale changes
// (app/RegionalSettingsReader); until then the Spanish fallbacks hold.

#include <array>
#include <string>

namespace movira {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

struct RegionalSettings {
    std::array<std::string, 12> longMonthNames; // January first, UTF-8
    std::array<std::string, 7> shortDayNames;   // Sunday first, UTF-8
    std::array<std::string, 7> longDayNames;    // Sunday first, UTF-8
    char decimalSeparator = '.';
    // Short date format in Qt's notation ("dd/MM/yyyy", "M/d/yy", ...).
    std::string shortDateFormat = "dd/MM/yyyy";
    char dateSeparator = '/';

    // Used where the locale gives no names: Spanish, capitalised.
    static RegionalSettings Fallback();
};

const RegionalSettings& CurrentRegionalSettings();
void SetRegionalSettings(const RegionalSettings& settings);

// Order of day, month and year in a short date format.
DateOrder DateOrderOf(const std::string& shortDateFormat);
// True when the format writes the year with four digits.
bool HasFourDigitYear(const std::string& shortDateFormat);

} // namespace movira
