// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the general number format (FloatToStr) with any double.
//
// Input: the first byte picks the decimal separator ("," for a comma, any
// other byte for the full stop); the next eight bytes are the double's bits
// (missing bytes count as zero).
//
// Properties:
// - NaN, the infinities and both zeros give "NAN", "INF", "-INF" and "0".
// - Any other value gives a text of the general format: fixed notation when
//   the value rounded to 15 digits is 0.d1d2... x 10^E with -3 <= E <= 15,
//   otherwise scientific; no superfluous zeros, no "+", a "-" only for a
//   negative value, at most 15 significant digits.
// - Its digits are those of the exact binary value rounded to 15 significant
//   digits, half up. The reference is printf's "%.14e", which rounds exact
//   ties to even; a tie is recognised by an exact comparison and rounded up.

#include "ExactNumber.h"
#include "FuzzCheck.h"

#include "core/NumberText.h"

#include <regex.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace movira;
using namespace movira::fuzz;

namespace {

// A positive value as 0.digits x 10^point, digits without trailing zeros.
struct Digits {
    std::string digits;
    int point = 0;
    bool operator==(const Digits&) const = default;
};

std::string Describe(const Digits& d)
{
    return "0." + d.digits + "E" + std::to_string(d.point);
}

void StripTrailingZeros(std::string& digits)
{
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// printf's scientific form "d.ddd...e+XX" as digits and point.
Digits FromScientific(const char* text)
{
    Digits d;
    d.digits += text[0];
    const char* p = text + 2;
    while (*p >= '0' && *p <= '9')
        d.digits += *p++;
    d.point = std::atoi(p + 1) + 1;
    return d;
}

// magnitude rounded to 15 significant digits, halves up.
Digits Reference(double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
    Digits sixteen = FromScientific(buffer);
    if (sixteen.digits[15] == '5') {
        // Is magnitude exactly that 16-digit number, a tie at 15 digits?
        int exponent = 0;
        const double fraction = std::frexp(magnitude, &exponent);
        const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        if (CompareDecimalWithBinary(sixteen.digits, sixteen.point - 16, significand, exponent - 53)
            == 0) {
            Digits up = sixteen;
            up.digits.resize(15);
            int k = 14;
            while (k >= 0 && up.digits[k] == '9')
                up.digits[k--] = '0';
            if (k >= 0) {
                ++up.digits[k];
            } else {
                up.digits.insert(up.digits.begin(), '1');
                up.digits.pop_back();
                ++up.point;
            }
            StripTrailingZeros(up.digits);
            return up;
        }
    }
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    Digits d = FromScientific(buffer);
    StripTrailingZeros(d.digits);
    return d;
}

class Shapes {
public:
    explicit Shapes(char separator)
    {
        const std::string sep = std::string("[") + separator + "]";
        Compile(m_fixed, "^(-?)([0-9]+)(" + sep + "([0-9]+))?$");
        Compile(m_scientific, "^(-?)([0-9])(" + sep + "([0-9]+))?E(-?)([0-9]+)$");
    }
    ~Shapes()
    {
        regfree(&m_fixed);
        regfree(&m_scientific);
    }

    // The digits a text of the general format shows, checking its shape.
    Digits read(const std::string& text, bool negative, const std::string& shown) const
    {
        regmatch_t m[8];
        auto group = [&](int i) {
            return m[i].rm_so < 0 ? std::string()
                                  : text.substr(m[i].rm_so, m[i].rm_eo - m[i].rm_so);
        };
        Digits d;
        if (regexec(&m_fixed, text.c_str(), 8, m, 0) == 0) {
            const std::string integral = group(2);
            const std::string fraction = group(4);
            Require(integral == "0" || integral[0] != '0', shown + ": leading zero");
            Require(fraction.empty() || fraction.back() != '0',
                    shown + ": trailing zero after the separator");
            const std::string all = integral + fraction;
            const std::size_t zeros = all.find_first_not_of('0');
            Require(zeros != std::string::npos, shown + ": a nonzero value shown as zero");
            d.digits = all.substr(zeros);
            d.point = static_cast<int>(integral.size()) - static_cast<int>(zeros);
            Require(d.point >= -3 && d.point <= 15,
                    shown + ": fixed notation outside exponents -3 ... 15");
        } else if (regexec(&m_scientific, text.c_str(), 8, m, 0) == 0) {
            const std::string fraction = group(4);
            const std::string exponent = group(6);
            Require(group(2) != "0", shown + ": scientific notation starting with 0");
            Require(fraction.empty() || fraction.back() != '0',
                    shown + ": trailing zero after the separator");
            Require(exponent.size() == 1 || exponent[0] != '0',
                    shown + ": leading zero in the exponent");
            d.digits = group(2) + fraction;
            d.point = (group(5) == "-" ? -1 : 1) * std::atoi(exponent.c_str()) + 1;
            Require(d.point < -3 || d.point > 15,
                    shown + ": scientific notation for a fixed-notation exponent");
        } else {
            Fail(shown + ": not a text of the general format");
        }
        Require((group(1) == "-") == negative, shown + ": wrong sign");
        StripTrailingZeros(d.digits);
        Require(d.digits.size() <= 15, shown + ": more than 15 significant digits");
        return d;
    }

private:
    static void Compile(regex_t& regex, const std::string& pattern)
    {
        if (regcomp(&regex, pattern.c_str(), REG_EXTENDED) != 0)
            Fail("cannot compile " + pattern);
    }

    regex_t m_fixed;
    regex_t m_scientific;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = data[0] == ',' ? ',' : '.';
    unsigned char bits[sizeof(double)] = {};
    std::memcpy(bits, data + 1, std::min(size - 1, sizeof bits));
    double value = 0;
    std::memcpy(&value, bits, sizeof value);

    const std::string text = FloatToStr(value, separator);
    char hex[64];
    std::snprintf(hex, sizeof hex, "%a", value);
    const std::string shown =
        std::string(hex) + " gave '" + Printable(text) + "' (separator '" + separator + "')";

    if (std::isnan(value)) {
        Require(text == "NAN", shown);
        return 0;
    }
    if (std::isinf(value)) {
        Require(text == (value < 0 ? "-INF" : "INF"), shown);
        return 0;
    }
    if (value == 0) {
        Require(text == "0", shown);
        return 0;
    }

    static const Shapes point('.');
    static const Shapes comma(',');
    const Digits shownDigits = (separator == ',' ? comma : point).read(text, value < 0, shown);
    const Digits expected = Reference(std::fabs(value));
    Require(shownDigits == expected,
            shown + ": shows " + Describe(shownDigits) + ", expected " + Describe(expected));
    return 0;
}
