// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateFieldText.h"

#include <gtest/gtest.h>

#include <string>

namespace movira {
namespace {

const DateFieldLayout kDmy4{DateOrder::DayMonthYear, '/', true};
const DateFieldLayout kMdy2{DateOrder::MonthDayYear, '/', false};
const DateFieldLayout kYmd4Dash{DateOrder::YearMonthDay, '-', true};
const DateFieldLayout kDmy2Dot{DateOrder::DayMonthYear, '.', false};

struct TextCase {
    const char* name;
    const char* text;
    DateFieldLayout layout;
    int currentYear;
    CivilDate expected; // year 0: the text is no date
};

// clang-format off
const TextCase kTextCases[] = {
    {"full_dmy",                   "05/03/2025", kDmy4, 2026, {2025, 3, 5}},
    {"blanks_inside_parts",        " 5/ 3/2025", kDmy4, 2026, {2025, 3, 5}},
    {"blank_after_digit",          "5 /3 /2025", kDmy4, 2026, {2025, 3, 5}},
    {"full_mdy_two_digit_year",    "03/05/25",   kMdy2, 2026, {2025, 3, 5}},
    {"full_ymd",                   "2025-03-05", kYmd4Dash, 2026, {2025, 3, 5}},
    {"ymd_blank_year",             "    -03-05", kYmd4Dash, 2026, {1999, 3, 5}},
    {"dot_separator",              "29.02.24",   kDmy2Dot, 2026, {2024, 2, 29}},
    {"wrong_separator",            "05.03.2025", kDmy4, 2026, {}},

    {"blank_text",                 "  /  /    ", kDmy4, 2026, {}},
    {"empty_text",                 "",           kDmy4, 2026, {}},
    {"blank_day",                  "  /03/2025", kDmy4, 2026, {}},
    {"blank_month",                "05/  /2025", kDmy4, 2026, {}},
    {"day_31_february",            "31/02/2025", kDmy4, 2026, {}},
    {"day_29_february_no_leap",    "29/02/2025", kDmy4, 2026, {}},
    {"day_zero",                   "00/03/2025", kDmy4, 2026, {}},
    {"month_zero",                 "05/00/2025", kDmy4, 2026, {}},
    {"month_13",                   "05/13/2025", kDmy4, 2026, {}},
    {"mdy_day_and_month_swapped",  "13/05/25",   kMdy2, 2026, {}},
    {"letter_in_part",             "05/0a/2025", kDmy4, 2026, {}},
    {"year_zero_written",          "05/03/0000", kDmy4, 2026, {2000, 3, 5}},

    // A blank year is the two-digit year 99.
    {"blank_year_1960",            "05/03/    ", kDmy4, 1960, {1999, 3, 5}},
    {"blank_year_2026",            "05/03/    ", kDmy4, 2026, {1999, 3, 5}},
    {"blank_year_2059",            "05/03/    ", kDmy4, 2059, {1999, 3, 5}},
    {"blank_year_2060",            "05/03/    ", kDmy4, 2060, {2099, 3, 5}},
    {"blank_year_1959",            "05/03/    ", kDmy4, 1959, {1899, 3, 5}},
    {"blank_two_digit_year",       "03/05/  ",   kMdy2, 2026, {1999, 3, 5}},

    // Years below 100 fall in currentYear - 60 ... currentYear + 39.
    {"window_upper_edge",          "01/01/65",   kMdy2, 2026, {2065, 1, 1}},
    {"window_lower_edge",          "01/01/66",   kMdy2, 2026, {1966, 1, 1}},
    {"window_lower_edge_4digit",   "01/01/0066", kDmy4, 2026, {1966, 1, 1}},
    {"leading_zero_year",          "05/03/0025", kDmy4, 2026, {2025, 3, 5}},
    {"one_digit_year",             "05/03/   7", kDmy4, 2026, {2007, 3, 5}},
    {"one_digit_year_left",        "05/03/7   ", kDmy4, 2026, {2007, 3, 5}},
    {"window_moves_with_year",     "01/01/65",   kMdy2, 2025, {1965, 1, 1}},

    // From 100 on the year stands as written.
    {"year_202",                   "05/03/0202", kDmy4, 2026, {202, 3, 5}},
    {"year_100",                   "01/01/0100", kDmy4, 2026, {100, 1, 1}},
    {"year_9999",                  "31/12/9999", kDmy4, 2026, {9999, 12, 31}},

    // Stripped text, as a masked line edit's text() gives it.
    {"stripped_text",              "5/3/2025",   kDmy4, 2026, {2025, 3, 5}},
    {"stripped_blank_year",        "5/3/",       kDmy4, 2026, {1999, 3, 5}},
    {"stripped_blank_day",         "/3/2025",    kDmy4, 2026, {}},
    {"stripped_too_many_parts",    "5/3/20/25",  kDmy4, 2026, {}},
    {"stripped_five_digit_year",   "5/3/20250",  kDmy4, 2026, {}},
};
// clang-format on

class DateFromFieldTextTest : public testing::TestWithParam<TextCase> { };

TEST_P(DateFromFieldTextTest, ReadsTheDateOrZero)
{
    const TextCase& c = GetParam();
    const TDateTime expected = c.expected.year == 0 ? 0 : EncodeDate(c.expected);
    EXPECT_EQ(DateFromFieldText(c.text, c.layout, c.currentYear), expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Table, DateFromFieldTextTest, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DateFromFieldText, YearsOutsideTheCalendarGiveZeroWithoutThrowing)
{
    // A window that reaches below year 1 puts 95 at year -5.
    EXPECT_EQ(
        DateFromFieldText("05/03/95", DateFieldLayout{DateOrder::DayMonthYear, '/', false}, 50), 0);
    EXPECT_NO_THROW(DateFromFieldText("99/99/9999", kDmy4, 2026));
    EXPECT_EQ(DateFromFieldText("29/02/0000", kDmy4, 2026), EncodeDate(2000, 2, 29));
}

struct WriteCase {
    const char* name;
    CivilDate date;
    DateFieldLayout layout;
    const char* expected;
};

// clang-format off
const WriteCase kWriteCases[] = {
    {"dmy",            {2025, 3, 5},    kDmy4,     "05/03/2025"},
    {"mdy_two_digit",  {2025, 3, 5},    kMdy2,     "03/05/25"},
    {"ymd",            {2025, 3, 5},    kYmd4Dash, "2025-03-05"},
    {"century_year",   {2000, 12, 31},  kDmy2Dot,  "31.12.00"},
    {"small_year",     {202, 3, 5},     kDmy4,     "05/03/0202"},
};
// clang-format on

class FieldTextFromDateTest : public testing::TestWithParam<WriteCase> { };

TEST_P(FieldTextFromDateTest, WritesZeroPaddedPartsAndReadsBack)
{
    const WriteCase& c = GetParam();
    const TDateTime d = EncodeDate(c.date);
    const std::string text = FieldTextFromDate(d, c.layout);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(static_cast<int>(text.size()), c.layout.textLength());
    if (c.layout.fourDigitYear)
        EXPECT_EQ(DateFromFieldText(text, c.layout, 2026), d);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldTextFromDateTest, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FieldTextFromDate, DropsTheTimeOfDayAndBlanksDatesOutsideTheCalendar)
{
    EXPECT_EQ(FieldTextFromDate(EncodeDate(2025, 3, 5) + 0.75, kDmy4), "05/03/2025");
    EXPECT_EQ(FieldTextFromDate(EncodeDate(1, 1, 1) - 1, kDmy4), "  /  /    ");
    EXPECT_EQ(FieldTextFromDate(EncodeDate(9999, 12, 31) + 1, kMdy2), "  /  /  ");
    EXPECT_EQ(BlankFieldText(kYmd4Dash), "    -  -  ");
}

struct LayoutCase {
    const char* format;
    char separator;
    DateFieldLayout expected;
};

TEST(DateFieldLayoutFor, TakesOrderSeparatorAndYearWidthFromTheSettings)
{
    const LayoutCase cases[] = {
        {"dd/MM/yyyy", '/', {DateOrder::DayMonthYear, '/', true}},
        {"M/d/yy", '/', {DateOrder::MonthDayYear, '/', false}},
        {"yyyy-MM-dd", '-', {DateOrder::YearMonthDay, '-', true}},
        {"d.M.yyy", '.', {DateOrder::DayMonthYear, '.', false}},
    };
    for (const LayoutCase& c : cases) {
        RegionalSettings settings = RegionalSettings::Fallback();
        settings.shortDateFormat = c.format;
        settings.dateSeparator = c.separator;
        EXPECT_EQ(DateFieldLayoutFor(settings), c.expected) << c.format;
    }
}

} // namespace
} // namespace movira
