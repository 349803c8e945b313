#pragma once

// Reads the user's regional settings from the system locale into the form the
// computations use (core/RegionalSettings.h).

#include "core/RegionalSettings.h"

#include <QLocale>

namespace movira {

// Names the locale leaves empty keep their fallbacks; a decimal separator
// that is not a single ASCII character becomes ".".
RegionalSettings RegionalSettingsFrom(const QLocale& locale);

// Reads QLocale::system() and makes the result current.
void ReadRegionalSettings();

} // namespace movira
