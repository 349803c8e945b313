// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RegionalSettings.h"

#include <algorithm>
#include <cstddef>

namespace movira {

RegionalSettings RegionalSettings::Fallback()
{
    RegionalSettings settings;
    settings.longMonthNames = {"Enero",      "Febrero", "Marzo",     "Abril",
                               "Mayo",       "Junio",   "Julio",     "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    settings.shortDayNames = {"Dom", "Lun", "Mar", "Mié", "Jue", "Vie", "Sáb"};
    settings.longDayNames = {"Domingo", "Lunes",   "Martes", "Miércoles",
                             "Jueves",  "Viernes", "Sábado"};
    settings.decimalSeparator = '.';
    settings.shortDateFormat = "dd/MM/yyyy";
    settings.dateSeparator = '/';
    return settings;
}

namespace {

RegionalSettings& Current()
{
    static RegionalSettings settings = RegionalSettings::Fallback();
    return settings;
}

// Positions of the first 'd', 'M' and 'y' and the longest run of 'y' in a Qt
// date format, skipping text between single quotes ('' is a quote).
struct FormatFields {
    std::size_t day = std::string::npos;
    std::size_t month = std::string::npos;
    std::size_t year = std::string::npos;
    std::size_t longestYearRun = 0;
};

FormatFields ScanFormat(const std::string& format)
{
    FormatFields fields;
    bool quoted = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == 'd' && fields.day == std::string::npos)
            fields.day = i;
        else if (c == 'M' && fields.month == std::string::npos)
            fields.month = i;
        else if (c == 'y') {
            if (fields.year == std::string::npos)
                fields.year = i;
            std::size_t run = 1;
            while (i + 1 < format.size() && format[i + 1] == 'y') {
                ++run;
                ++i;
            }
            fields.longestYearRun = std::max(fields.longestYearRun, run);
        }
    }
    return fields;
}

} // namespace

const RegionalSettings& CurrentRegionalSettings()
{
    return Current();
}

void SetRegionalSettings(const RegionalSettings& settings)
{
    Current() = settings;
}

DateOrder DateOrderOf(const std::string& shortDateFormat)
{
    const FormatFields f = ScanFormat(shortDateFormat);
    // npos is the largest size_t, so a missing field never comes first.
    if (f.year < f.day && f.year < f.month)
        return DateOrder::YearMonthDay;
    if (f.month < f.day)
        return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

bool HasFourDigitYear(const std::string& shortDateFormat)
{
    return ScanFormat(shortDateFormat).longestYearRun >= 4;
}

} // namespace movira
