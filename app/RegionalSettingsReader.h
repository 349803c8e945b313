// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads the user's regional settings from the system locale into the form the
// computations use (core/RegionalSettings.h).

#include "core/RegionalSettings.h"
#include "desktop/SystemRegionalSettings.h"

#include <QLocale>

namespace movira {

// Names and the date format come from dateLocale, the decimal separator from
// numberLocale. Names are the stand-alone ones (widgets/CalendarNames.h);
// names the locale leaves empty, or has none of its own, keep their
// fallbacks; a decimal separator that is not a single ASCII character
// becomes ".".
RegionalSettings RegionalSettingsFrom(const QLocale& dateLocale, const QLocale& numberLocale);
inline RegionalSettings RegionalSettingsFrom(const QLocale& locale)
{
    return RegionalSettingsFrom(locale, locale);
}

// The same rules for the texts as the system gives them (Windows).
RegionalSettings RegionalSettingsFrom(const SystemRegionalTexts& texts);

// Reads the user's settings as they stand now and makes the result current:
// the system's own where it keeps them (Windows: desktop/
// SystemRegionalSettings.h); else the locale, for which the environment is
// consulted directly, as QLocale::system() is read once per process on Linux,
// in the order the C library and Qt use (LC_ALL, then the category, then
// LANG).
void ReadRegionalSettings();

} // namespace movira
