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

DateFieldLayout DateFieldLayoutFor(const RegionalSettings& settings);

// The date a field's text denotes, or 0. Never throws: blank text or a blank
// or impossible day or month give 0; blanks inside a part are ignored; a blank
// year is read as 0 and, like any year below 100, placed in the window from
// currentYear - 60 to currentYear + 39; years of 100 and more stand as written.
TDateTime DateFromFieldText(std::string_view text, const DateFieldLayout& layout, int currentYear);

// The field text of a date (zero-padded parts).
std::string FieldTextFromDate(TDateTime d, const DateFieldLayout& layout);

} // namespace movira
