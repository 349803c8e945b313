// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateFormat.h"
#include "CoreTestDates.h"

#include <gtest/gtest.h>

namespace movira {
namespace {

using test::D;

RegionalSettings WithMonths(std::array<std::string, 12> names)
{
    RegionalSettings settings = RegionalSettings::Fallback();
    settings.longMonthNames = std::move(names);
    return settings;
}

// Spelled and cased the way the two locales give them.
const RegionalSettings kSpanish =
    WithMonths({"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                "septiembre", "octubre", "noviembre", "diciembre"});
const RegionalSettings kEnglish =
    WithMonths({"January", "February", "March", "April", "May", "June", "July", "August",
                "September", "October", "November", "December"});

struct FormatCase {
    std::string_view pattern;
    CivilDate date;
    const RegionalSettings* settings;
    const char* text;
};

TEST(FormatDate, BuildsTheTextFromThePattern)
{
    const FormatCase cases[] = {
        {kLongDatePattern, {2025, 10, 8}, &kSpanish, "8 de octubre de 2025"},
        {kLongDatePattern, {2025, 10, 8}, &kEnglish, "8 de October de 2025"},
        {kLongDatePattern, {2024, 12, 31}, &kSpanish, "31 de diciembre de 2024"},
        {kMonthCaptionPattern, {2026, 1, 31}, &kSpanish, "enero de 2026"},
        {kMonthCaptionPattern, {2025, 12, 15}, &kEnglish, "December de 2025"},
        // Four digits at least.
        {kLongDatePattern, {202, 3, 5}, &kSpanish, "5 de marzo de 0202"},
        {kMonthCaptionPattern, {1, 1, 1}, &kSpanish, "enero de 0001"},
        {kMonthCaptionPattern, {9999, 12, 31}, &kSpanish, "diciembre de 9999"},
        // Quotes, other specifiers and plain characters.
        {"dd/mm/yyyy", {2025, 3, 5}, &kSpanish, "05/03/2025"},
        {"d/m/yy", {2005, 3, 5}, &kSpanish, "5/3/05"},
        {"'day' d, MMMM", {2025, 3, 5}, &kEnglish, "day 5, March"},
        {"\"d m y\" = d", {2025, 3, 5}, &kSpanish, "d m y = 5"},
        {"[d] \"unterminated", {2025, 3, 5}, &kSpanish, "[5] unterminated"},
        {"", {2025, 3, 5}, &kSpanish, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDate(c.pattern, EncodeDate(c.date), *c.settings), c.text);
    }
}

TEST(FormatDate, IgnoresTheTimeOfDay)
{
    EXPECT_EQ(FormatDate(kLongDatePattern, D(2025, 10, 8) + 0.99, kSpanish),
              "8 de octubre de 2025");
}

TEST(FormatDate, WithoutSettingsUsesTheCurrentOnes)
{
    EXPECT_EQ(FormatDate(kLongDatePattern, D(2025, 12, 1)), "1 de Diciembre de 2025");
    SetRegionalSettings(kEnglish);
    EXPECT_EQ(FormatDate(kMonthCaptionPattern, D(2025, 12, 1)), "December de 2025");
    SetRegionalSettings(RegionalSettings::Fallback());
}

} // namespace
} // namespace movira
