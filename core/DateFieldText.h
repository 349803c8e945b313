// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of a date field: fixed-width digits in the locale's date order with
// the separator fixed in place, blanks where nothing was typed
// ("05/03/2025", " 5/ 3/    ").

#include "DateTime.h"
#include "RegionalSettings.h"

#include <string>
#include <string_view>

namespace movira {

struct DateFieldLayout {
    DateOrder order = DateOrder::DayMonthYear;
    char separator = '/';
    bool fourDigitYear = true;

    int yearWidth() const { return fourDigitYear ? 4 : 2; }
    int textLength() const { return 2 + 1 + 2 + 1 + yearWidth(); }
    friend bool operator==(const DateFieldLayout&, const DateFieldLayout&) = default;
};

// The order of the short date format, the date separator, and a four-digit
// year only when the format writes "yyyy".
DateFieldLayout DateFieldLayoutFor(const RegionalSettings& settings);

// The first year of the window in which years below 100 are placed.
inline int YearWindowStart(int currentYear)
{
    return currentYear - 60;
}

// The date a field's text denotes, or 0. Never throws.
//
// - Blank text, or a blank or impossible day or month (31/02, 00/03, 05/13),
//   gives 0; so does any character that is neither a digit, a blank nor the
//   separator where it belongs.
// - Blanks inside a part are ignored: " 5/ 3/2025" is 5 March 2025.
// - A blank year is read as the two-digit year 99, so that, like any year
//   below 100 (one or two digits, or leading zeros as in "0025"), it is
//   placed in the window currentYear - 60 ... currentYear + 39. For current
//   years 1960 ... 2059 a blank year is therefore 1999; outside them it is
//   1899 or 2099 and so on, as the window falls.
// - Years of 100 and more stand as written ("0202" is the year 202).
// - A year that does not end inside 1 ... 9999 gives 0.
//
// The text is read at the fixed positions of the layout; a text of another
// length (one whose blanks were stripped, "5/3/2025") is read part by part
// between the separators.
TDateTime DateFromFieldText(std::string_view text, const DateFieldLayout& layout, int currentYear);

// The field text of a date (zero-padded parts; with a two-digit year the last
// two digits of the year). A date outside years 1 ... 9999 gives the blank text.
std::string FieldTextFromDate(TDateTime d, const DateFieldLayout& layout);

// Blanks with the separators in place: the text of an empty field.
std::string BlankFieldText(const DateFieldLayout& layout);

} // namespace movira
