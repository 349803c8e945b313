// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the reading of a typed or pasted number (StrToFloat).
//
// Input: the first byte picks the decimal separator ("," for a comma, any
// other byte for the full stop); the rest is the text.
//
// Properties:
// - TryStrToFloat and StrToFloat agree; a rejected text leaves the value
//   untouched and raises EConvertError quoting the text exactly.
// - A text is accepted only if it matches the number grammar, checked here
//   with a POSIX regular expression, and every text of the grammar is accepted
//   unless its value is too large for the extended format.
// - The value is the exact decimal value rounded to nearest (ties to even) in
//   the x87 extended format, subnormals and zero included, with the sign of
//   the text; judged by exact big-integer comparisons with the two midpoints
//   around the result.

#include "ExactNumber.h"
#include "FuzzCheck.h"

#include "core/Errors.h"
#include "core/NumberText.h"

#include <regex.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace movira;
using namespace movira::fuzz;

namespace {

static_assert(LDBL_MANT_DIG == 64, "the checks assume the x87 extended format");

constexpr int kSignificandBits = 64;
constexpr std::int64_t kSmallestUlpExponent = -16445; // the least subnormal is 2^-16445
constexpr std::int64_t kLargestUlpExponent = 16320;   // LDBL_MAX = (2^64 - 1) x 2^16320

// A text of the grammar: value = (-1)^negative x digits x 10^exponent.
struct DecimalText {
    bool negative = false;
    std::string digits; // integral and fraction digits, leading zeros dropped
    std::int64_t exponent = 0;
};

class Grammar {
public:
    explicit Grammar(char separator)
    {
        const std::string sep = std::string("[") + separator + "]";
        const std::string pattern =
            "^ *([+-]?)([0-9]*)(" + sep + "([0-9]*))?([eE]([+-]?)([0-9]+))? *$";
        if (regcomp(&m_regex, pattern.c_str(), REG_EXTENDED) != 0)
            Fail("cannot compile " + pattern);
    }
    ~Grammar() { regfree(&m_regex); }

    std::optional<DecimalText> read(const std::string& text) const
    {
        // The grammar has no place for a NUL, and regexec stops at one.
        if (text.find('\0') != std::string::npos)
            return std::nullopt;
        regmatch_t m[8];
        if (regexec(&m_regex, text.c_str(), 8, m, 0) != 0)
            return std::nullopt;
        auto group = [&](int i) {
            return m[i].rm_so < 0 ? std::string()
                                  : text.substr(m[i].rm_so, m[i].rm_eo - m[i].rm_so);
        };
        const std::string integral = group(2);
        const bool hasSeparator = m[3].rm_so >= 0;
        if (integral.empty() && !hasSeparator)
            return std::nullopt; // neither a digit nor the separator
        const std::string fraction = group(4);

        DecimalText number;
        number.negative = group(1) == "-";
        number.digits = integral + fraction;
        number.digits.erase(0, number.digits.find_first_not_of('0'));
        // An exponent beyond a billion is as good as infinite here.
        std::int64_t exponent = 0;
        for (const char c : group(7))
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (group(6) == "-")
            exponent = -exponent;
        number.exponent = exponent - static_cast<std::int64_t>(fraction.size());
        return number;
    }

private:
    regex_t m_regex;
};

// Sign of |value of the text| - a x 2^b.
int CompareWith(const DecimalText& number, unsigned __int128 a, std::int64_t b)
{
    return CompareDecimalWithBinary(number.digits, number.exponent, a, b);
}

// Position of the leading digit: the magnitude lies in [10^p, 10^(p+1)).
std::int64_t LeadingPower(const DecimalText& number)
{
    return static_cast<std::int64_t>(number.digits.size()) - 1 + number.exponent;
}

// Whether rounding to nearest gives infinity: the magnitude reaches the
// midpoint between LDBL_MAX and 2^16384, (2^65 - 1) x 2^16319; at the tie
// the odd LDBL_MAX loses.
bool Overflows(const DecimalText& number)
{
    if (number.digits.empty())
        return false;
    if (LeadingPower(number) >= 4933) // 10^4933 > LDBL_MAX
        return true;
    if (LeadingPower(number) < 4932) // below 10^4932 < LDBL_MAX
        return false;
    const unsigned __int128 top = (static_cast<unsigned __int128>(1) << 65) - 1;
    return CompareWith(number, top, kLargestUlpExponent - 1) >= 0;
}

// Whether value is the text's value rounded to nearest, ties to even.
void RequireCorrectlyRounded(const DecimalText& number, long double value, const std::string& shown)
{
    Require(std::isfinite(value), shown + " gave a value that is not finite");
    Require(std::signbit(value) == number.negative, shown + " gave a value of the wrong sign");
    const long double magnitude = std::fabs(value);

    if (number.digits.empty()) {
        Require(magnitude == 0, shown + " is zero but gave another value");
        return;
    }
    // Below 10^-4951, under half the least subnormal (about 1.8 x 10^-4951): zero.
    if (LeadingPower(number) < -4951) {
        Require(magnitude == 0, shown + " is below half the least subnormal but did not give zero");
        return;
    }
    if (magnitude == 0) {
        // Zero is even: it takes the tie at half the least subnormal.
        Require(CompareWith(number, 1, kSmallestUlpExponent - 1) <= 0,
                shown + " is not small enough to give zero");
        return;
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent); // magnitude = f x 2^exponent, f in [0.5, 1)
    const std::int64_t ulpExponent =
        std::max<std::int64_t>(exponent - kSignificandBits, kSmallestUlpExponent);
    const auto units =
        static_cast<std::uint64_t>(std::ldexp(magnitude, static_cast<int>(-ulpExponent)));
    const bool even = units % 2 == 0;
    const unsigned __int128 m = units;

    // Just above a normal power of two the spacing below is half the spacing above.
    const bool narrowBelow =
        units == (std::uint64_t{1} << 63) && ulpExponent > kSmallestUlpExponent;
    const int below = narrowBelow ? CompareWith(number, 4 * m - 1, ulpExponent - 2)
                                  : CompareWith(number, 2 * m - 1, ulpExponent - 1);
    const int above = CompareWith(number, 2 * m + 1, ulpExponent - 1);
    Require(below > 0 || (below == 0 && even), shown + " gave a value above the nearest one");
    Require(above < 0 || (above == 0 && even), shown + " gave a value below the nearest one");
}

bool SameValue(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] == ',' ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string shown = "'" + Printable(text) + "' (separator '" + separator + "')";

    constexpr long double kUntouched = 1234.5L;
    long double value = kUntouched;
    const bool accepted = TryStrToFloat(text, separator, value);
    if (!accepted)
        Require(SameValue(value, kUntouched), shown + " was rejected but the value was changed");

    try {
        const long double read = StrToFloat(text, separator);
        Require(accepted && SameValue(read, value),
                shown + ": StrToFloat and TryStrToFloat disagree");
    } catch (const EConvertError& error) {
        Require(!accepted, shown + ": StrToFloat raised for an accepted text");
        // what() ends at the first NUL of the text, like any C string.
        const std::string message = "'" + text + "' no es un valor de punto flotante válido";
        Require(error.what() == message.substr(0, message.find('\0')),
                shown + ": wrong message " + Printable(error.what()));
    }

    static const Grammar point('.');
    static const Grammar comma(',');
    const std::optional<DecimalText> number = (separator == ',' ? comma : point).read(text);
    if (!number) {
        Require(!accepted, shown + " is outside the grammar but was accepted");
        return 0;
    }
    if (Overflows(*number)) {
        Require(!accepted, shown + " is too large for the extended format but was accepted");
        return 0;
    }
    Require(accepted, shown + " matches the grammar and fits but was rejected");
    RequireCorrectlyRounded(*number, value, shown);
    return 0;
}
