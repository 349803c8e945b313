// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RegionalSettings.h"

#include <gtest/gtest.h>

namespace movira {
namespace {

TEST(RegionalSettings, FallbackIsSpanishAndCapitalised)
{
    const RegionalSettings fallback = RegionalSettings::Fallback();
    EXPECT_EQ(fallback.longMonthNames[0], "Enero");
    EXPECT_EQ(fallback.longMonthNames[8], "Septiembre");
    EXPECT_EQ(fallback.longMonthNames[11], "Diciembre");
    EXPECT_EQ(fallback.shortDayNames[0], "Dom");
    EXPECT_EQ(fallback.shortDayNames[3], "Mié");
    EXPECT_EQ(fallback.shortDayNames[6], "Sáb");
    EXPECT_EQ(fallback.decimalSeparator, '.');
    EXPECT_EQ(fallback.shortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fallback.dateSeparator, '/');
    for (const std::string& name : fallback.longMonthNames)
        EXPECT_FALSE(name.empty());
}

TEST(RegionalSettings, CurrentStartsAsFallbackAndCanBeReplaced)
{
    EXPECT_EQ(CurrentRegionalSettings().longMonthNames,
              RegionalSettings::Fallback().longMonthNames);
    RegionalSettings english = RegionalSettings::Fallback();
    english.longMonthNames[0] = "January";
    english.decimalSeparator = ',';
    SetRegionalSettings(english);
    EXPECT_EQ(CurrentRegionalSettings().longMonthNames[0], "January");
    EXPECT_EQ(CurrentRegionalSettings().decimalSeparator, ',');
    SetRegionalSettings(RegionalSettings::Fallback());
}

struct FormatCase {
    const char* format;
    DateOrder order;
    bool fourDigitYear;
};

TEST(RegionalSettings, ReadsOrderAndYearWidthFromAShortDateFormat)
{
    const FormatCase cases[] = {
        {"dd/MM/yyyy", DateOrder::DayMonthYear, true},
        {"d/M/yy", DateOrder::DayMonthYear, false},
        {"M/d/yy", DateOrder::MonthDayYear, false},
        {"MM/dd/yyyy", DateOrder::MonthDayYear, true},
        {"yyyy-MM-dd", DateOrder::YearMonthDay, true},
        {"yy.M.d", DateOrder::YearMonthDay, false},
        {"dd.MM.yy", DateOrder::DayMonthYear, false},
        // Quoted text is not a field.
        {"'day' MM/dd/yyyy", DateOrder::MonthDayYear, true},
        {"'yyyy' dd/MM/yy", DateOrder::DayMonthYear, false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(DateOrderOf(c.format), c.order);
        EXPECT_EQ(HasFourDigitYear(c.format), c.fourDigitYear);
    }
}

} // namespace
} // namespace movira
