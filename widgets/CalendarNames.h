// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of months and weekdays as this program places them: alone, as a
// heading ("juny de 2025"), or between "de" and "de" inside a date ("22 de
// març de 2026"). Both want the stand-alone form of a language. The form Qt
// gives for use inside a date (QLocale::monthName) already carries its own
// preposition in Catalan and Asturian ("de març", "d’avientu") and its case
// ending in Basque ("martxoak"), which the pattern would then double.

#include <QLocale>
#include <QString>

namespace movira {

// The locale the user's dates are written in: where the system keeps one of
// its own apart from the environment (Windows), that one; else as the
// environment names it now (QLocale::system() is read once per process on
// Linux): LC_ALL, then
// LC_TIME, then LANG, in the order the C library takes them; the system's
// locale where none is set, the C locale for "C" and "POSIX". The one source
// of the calendars' names: the regional settings take their names and date
// format from it, and the drop-down calendar its heading row (Qt draws that
// row from a QLocale, not from the regional settings).
QLocale DateLocale();

// The locale the environment names now for a category ("LC_TIME",
// "LC_NUMERIC"), by the same rule.
QLocale UserLocale(const char* category);

// False for a language Qt has no calendar names of (Aragonese in Qt 6.4): Qt
// then answers with CLDR's root data, months "M01" ... "M12" and weekdays
// "Sun" ... "Sat", which are no one's words.
bool HasOwnCalendarNames(const QLocale& locale);

// The locale whose names the calendars' own headings show: locale itself, or
// Spanish, the language of the program's fallback names, where locale has
// none of its own.
QLocale CalendarNamesLocale(const QLocale& locale);

// The long name of month 1 ... 12. Some languages (Galician) capitalise their
// stand-alone names for a heading at the start of a line; where that is the
// only difference, the small letter of the running text is kept, as the name
// also stands inside a date. Empty where the locale has no names of its own.
QString MonthName(const QLocale& locale, int month);

// The name of Qt's weekday 1 (Monday) ... 7 (Sunday) in the given length, on
// the same rules as MonthName.
QString DayName(const QLocale& locale, int weekday, QLocale::FormatType format);

} // namespace movira
