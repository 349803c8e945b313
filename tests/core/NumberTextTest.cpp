// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberText.h"
#include "core/Errors.h"
#include "core/RegionalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace movira {
namespace {

struct ReadCase {
    const char* text;
    char separator;
    long double value;
};

TEST(StrToFloat, ReadsTheAcceptedSpellings)
{
    const ReadCase cases[] = {
        {"0", '.', 0},
        {"25", '.', 25},
        {"  25", '.', 25},
        {"25   ", '.', 25},
        {" -7.5 ", '.', -7.5},
        {"+3", '.', 3},
        {".", '.', 0},
        {"5.", '.', 5},
        {".5", '.', 0.5},
        {"00012", '.', 12},
        {"1E3", '.', 1000},
        {"1e-3", '.', 0.001L},
        {"2.5e+2", '.', 250},
        {".E5", '.', 0},
        {"1e4000", '.', 1e4000L},
        {"0.1", '.', 0.1L},
        {"22.9", '.', 22.9L},
        {"70,5", ',', 70.5},
        {",5", ',', 0.5},
        {",", ',', 0},
        {"1,5E2", ',', 150},
        {"-0,25e-1", ',', -0.025L},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' with " << c.separator);
        long double value = -1;
        ASSERT_TRUE(TryStrToFloat(c.text, c.separator, value));
        // Exact comparison: the value must be the extended-precision one.
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(StrToFloat(c.text, c.separator), c.value);
    }
}

TEST(StrToFloat, KeepsExtendedPrecisionAndTheSignOfZero)
{
    EXPECT_NE(StrToFloat("0.1", '.'), static_cast<long double>(0.1));
    EXPECT_TRUE(std::signbit(StrToFloat("-.", '.')));
    EXPECT_TRUE(std::signbit(StrToFloat("-0", '.')));
    // Below the smallest extended value: accepted as the value strtold rounds to.
    EXPECT_EQ(StrToFloat("1e-5000", '.'), 0);
    EXPECT_GT(StrToFloat("1e-4940", '.'), 0);
}

TEST(StrToFloat, RejectsEverythingElse)
{
    const std::pair<const char*, char> cases[] = {
        {"", '.'},       {" ", '.'},         {"+", '.'},     {"-", '.'},     {"abc", '.'},
        {"1,5", '.'},    {"1.000.000", '.'}, {"1,000", '.'}, {"1 000", '.'}, {"inf", '.'},
        {"-INF", '.'},   {"nan", '.'},       {"0x1p3", '.'}, {"0x10", '.'},  {"1e", '.'},
        {"1e+", '.'},    {"E5", '.'},        {"e5", '.'},    {"1.5.", '.'},  {"\t1", '.'},
        {"1\t", '.'},    {"12a", '.'},       {"--1", '.'},   {"+-1", '.'},   {"1e5.0", '.'},
        {"1e5000", '.'}, {"-1e5000", '.'},   {"1 e5", '.'},  {"- 1", '.'},   {"70.5", ','},
        {"1.000", ','},  {".", ','},         {"1,5,", ','},
    };
    for (const auto& [text, separator] : cases) {
        SCOPED_TRACE(testing::Message() << "'" << text << "' with " << separator);
        long double value = 42;
        EXPECT_FALSE(TryStrToFloat(text, separator, value));
        EXPECT_EQ(value, 42); // untouched
        EXPECT_THROW(StrToFloat(text, separator), EConvertError);
    }
}

TEST(StrToFloat, ErrorMessageQuotesTheTextAsGiven)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "'' no es un valor de punto flotante válido"},
        {"abc", "'abc' no es un valor de punto flotante válido"},
        {" 7 kg", "' 7 kg' no es un valor de punto flotante válido"},
        {"año", "'año' no es un valor de punto flotante válido"},
    };
    for (const auto& [text, message] : cases) {
        try {
            StrToFloat(text, '.');
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(StrToFloat, WithoutSeparatorUsesTheCurrentSettings)
{
    RegionalSettings comma = RegionalSettings::Fallback();
    comma.decimalSeparator = ',';
    SetRegionalSettings(comma);
    EXPECT_EQ(StrToFloat("70,5"), 70.5);
    EXPECT_THROW(StrToFloat("70.5"), EConvertError);
    EXPECT_EQ(FloatToStr(70.5), "70,5");
    SetRegionalSettings(RegionalSettings::Fallback());
    EXPECT_EQ(StrToFloat("70.5"), 70.5);
    EXPECT_EQ(FloatToStr(70.5), "70.5");
}

struct ShowCase {
    double value;
    char separator;
    const char* text;
};

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    const ShowCase cases[] = {
        {25, '.', "25"},
        {22.9, '.', "22.9"},
        {22.9, ',', "22,9"},
        {0, '.', "0"},
        {-0.0, '.', "0"},
        {-123.456, '.', "-123.456"},
        {0.1, '.', "0.1"},
        {1.0 / 3, '.', "0.333333333333333"},
        {2.0 / 3, '.', "0.666666666666667"},
        {0.0001, '.', "0.0001"},
        {0.000123, '.', "0.000123"},
        {0.00001, '.', "1E-5"},
        {-1.5e-7, ',', "-1,5E-7"},
        {1e-300, '.', "1E-300"},
        {1e15, '.', "1E15"},
        {1e16, '.', "1E16"},
        {1.5e20, ',', "1,5E20"},
        {999999999999999, '.', "999999999999999"},
        {123456789012345.6, '.', "123456789012346"},
        {12345.678901234567, '.', "12345.6789012346"},
        // Rounding carries into a new leading digit and may change the notation.
        {0.9999999999999999, '.', "1"},
        {999999999999999.9, '.', "1E15"},
        // An exact tie at the sixteenth digit goes up (half-even would give ...02).
        {1000000000000025, '.', "1.00000000000003E15"},
        {1000000000000005, '.', "1.00000000000001E15"},
        {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
        {-std::numeric_limits<double>::infinity(), '.', "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value, c.separator), c.text);
    }
}

// The window runs under the user's C-library locale (QApplication sets it
// from LANG and LC_*), so reading and writing must give the same results
// under every LC_NUMERIC, above all those whose separator is not ".".
class UnderUserLocale : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        // The test command generates these locales; a missing one is a fault
        // of the machine set-up, not a reason to pass.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam() << " is not generated";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_P(UnderUserLocale, ReadsNumbersAsUnderC)
{
    const ReadCase reads[] = {
        {"70,5", ',', 70.5},      {"0,5", ',', 0.5},  {"88,2", ',', 88.2L},
        {"-2,34", ',', -2.34L},   {"0,0", ',', 0},    {"1,5E2", ',', 150},
        {"70.5", '.', 70.5},      {"0.1", '.', 0.1L}, {"2.5e-3", '.', 2.5e-3L},
        {"1e4000", '.', 1e4000L},
    };
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' with " << c.separator);
        long double value = -1;
        ASSERT_TRUE(TryStrToFloat(c.text, c.separator, value));
        EXPECT_EQ(value, c.value);
    }
    EXPECT_THROW(StrToFloat("70.5", ','), EConvertError);
    EXPECT_THROW(StrToFloat("70,5", '.'), EConvertError);
    EXPECT_THROW(StrToFloat("1e5000", ','), EConvertError);
}

TEST_P(UnderUserLocale, WritesNumbersAsUnderC)
{
    const ShowCase shows[] = {
        {24.2, ',', "24,2"},
        {24.2, '.', "24.2"},
        {25, ',', "25"},
        {-1.5e-7, ',', "-1,5E-7"},
        {1e16, '.', "1E16"},
        {0.000123, ',', "0,000123"},
        {1.0 / 3, '.', "0.333333333333333"},
        {std::numeric_limits<double>::max(), ',', "1,79769313486232E308"},
    };
    for (const ShowCase& c : shows) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value, c.separator), c.text);
    }
}

// Comma locales, point locales, and one whose separator takes two bytes, by
// the names of the C library at hand: Windows' takes the language and the
// country in English, and a code page (whose Pashto separator is a comma).
#ifdef _WIN32
constexpr const char* kUserLocales[] = {"Spanish_Spain.1252",         "German_Germany.1252",
                                        "Spanish_Argentina.1252",     "Spanish_Mexico.1252",
                                        "English_United States.1252", "Arabic_Egypt.1256",
                                        "Pashto_Afghanistan.1256"};
#else
constexpr const char* kUserLocales[] = {"es_ES.UTF-8", "de_DE.UTF-8", "es_AR.UTF-8", "es_MX.UTF-8",
                                        "en_US.UTF-8", "ar_EG.UTF-8", "ps_AF.UTF-8"};
#endif
INSTANTIATE_TEST_SUITE_P(Locales, UnderUserLocale, testing::ValuesIn(kUserLocales),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

struct TenthCase {
    double value;
    const char* shown;
};

TEST(RoundToTenth, HalvesAndValuesJustBelowThemGoDown)
{
    const TenthCase cases[] = {
        {22.25, "22.2"},
        {22.75, "22.7"},
        {22.5, "22.5"},
        {18.95, "18.9"},
        {28.05, "28"},
        {-2.34, "-2.2"},
        {24.221453287197232, "24.2"},
        {17.301038062283737, "17.3"},
        {31.141868512110726, "31.1"},
        {0, "0"},
        {0.04, "0"},
        {-0.05, "0"},
        {1e16, "1E16"},
        {9.2e17, "9.2E17"},
    };
    for (const TenthCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToStr(RoundToTenth(c.value), '.'), c.shown);
    }
}

TEST(RoundToTenth, FailsWhenTheQuotientLeavesSignedSixtyFourBits)
{
    const double cases[] = {1e18, -1e18, 9.3e17, std::numeric_limits<double>::infinity(),
                            std::nan("")};
    for (double value : cases) {
        SCOPED_TRACE(value);
        try {
            RoundToTenth(value);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidOp& error) {
            EXPECT_STREQ(error.what(), "Operación inválida de punto flotante");
        }
    }
}

} // namespace
} // namespace movira
