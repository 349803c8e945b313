// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberText.h"

#include "core/Errors.h"
#include "core/RegionalSettings.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace movira {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The C library reads and prints numbers with the process's LC_NUMERIC, which
// QApplication sets from the user's environment (a comma under es_ES, de_DE,
// es_AR, a two-byte separator under ps_AF). The text handed to it is always
// in the "C" spelling, so it reads and prints under its own "C" locale.
#ifdef _WIN32
// Windows' C library has no locale objects of its own (uselocale): the
// calling thread is given a locale of its own while the scope lives, set to
// "C" for numbers, and the process's is left alone.
class CLocaleScope {
public:
    CLocaleScope() : m_mode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE))
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = previous ? previous : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CLocaleScope()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        _configthreadlocale(m_mode);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    int m_mode;
    std::string m_previous;
};

long double CStrToLongDouble(const char* text, char** end)
{
    const CLocaleScope cLocale;
    return std::strtold(text, end);
}
#else
locale_t CNumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Makes the calling thread use the "C" locale while it lives.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CNumericLocale())) { }
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

long double CStrToLongDouble(const char* text, char** end)
{
    return strtold_l(text, end, CNumericLocale());
}
#endif

// Checks the grammar and rewrites the number in the C locale's spelling
// (strtold alone would also take hexadecimal, "inf", "nan" and the C
// locale's separator).
bool ToCNumber(std::string_view text, char decimalSeparator, std::string& out)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    auto takeDigits = [&](std::string& to) {
        const std::size_t from = i;
        while (i < size && IsDigit(text[i]))
            to += text[i++];
        return i - from;
    };

    while (i < size && text[i] == ' ')
        ++i;

    out.clear();
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out += '-';
        ++i;
    }

    std::string integral;
    std::string fraction;
    const std::size_t integralDigits = takeDigits(integral);
    bool hasSeparator = false;
    if (i < size && text[i] == decimalSeparator) {
        hasSeparator = true;
        ++i;
        takeDigits(fraction);
    }
    if (integralDigits == 0 && !hasSeparator)
        return false;
    out += integral.empty() ? "0" : integral;
    if (!fraction.empty())
        out += '.' + fraction;

    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        out += 'e';
        if (i < size && (text[i] == '+' || text[i] == '-'))
            out += text[i++];
        std::string exponent;
        if (takeDigits(exponent) == 0)
            return false;
        out += exponent;
    }

    while (i < size && text[i] == ' ')
        ++i;
    return i == size;
}

} // namespace

bool TryStrToFloat(std::string_view text, char decimalSeparator, long double& value)
{
    std::string cNumber;
    if (!ToCNumber(text, decimalSeparator, cNumber))
        return false;

    errno = 0;
    char* end = nullptr;
    const long double result = CStrToLongDouble(cNumber.c_str(), &end);
    if (end != cNumber.c_str() + cNumber.size())
        return false;
    // Underflow gives the tiny or zero value strtold chose; overflow is an error.
    if (errno == ERANGE && std::isinf(result))
        return false;
    value = result;
    return true;
}

long double StrToFloat(std::string_view text, char decimalSeparator)
{
    long double value = 0;
    if (!TryStrToFloat(text, decimalSeparator, value))
        throw EConvertError("'" + std::string(text) + "' no es un valor de punto flotante válido");
    return value;
}

long double StrToFloat(std::string_view text)
{
    return StrToFloat(text, CurrentRegionalSettings().decimalSeparator);
}

std::string FloatToStr(double value, char decimalSeparator)
{
    constexpr int kDigits = 15;

    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0"; // also for -0

    // glibc prints the exact binary value; 800 digits cover every double
    // (at most 767 significant ones), so the digits before the cut are exact
    // and the sixteenth decides the rounding, half up.
    char buffer[1024];
    {
        const CLocaleScope cLocale;
        std::snprintf(buffer, sizeof buffer, "%.800e", std::fabs(value));
    }
    std::string digits;
    digits += buffer[0];
    const char* p = buffer + 2; // past the first digit and the point
    while (IsDigit(*p))
        digits += *p++;
    int exponent = std::atoi(p + 1) + 1; // value = 0.d1d2... x 10^exponent

    const bool roundUp = digits[kDigits] >= '5';
    digits.resize(kDigits);
    if (roundUp) {
        int k = kDigits - 1;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= -3 && exponent <= kDigits) {
        if (exponent <= 0) {
            text += '0';
            text += decimalSeparator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text += digits;
        } else if (count <= exponent) {
            text += digits;
            text.append(static_cast<std::size_t>(exponent - count), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(exponent));
            text += decimalSeparator;
            text += digits.substr(static_cast<std::size_t>(exponent));
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

std::string FloatToStr(double value)
{
    return FloatToStr(value, CurrentRegionalSettings().decimalSeparator);
}

double RoundToTenth(double x)
{
    // The sums and products below run on the x87 unit's 64-bit significand;
    // with t a little above 0.1, halves end up just below .5 and go down.
    const long double t = 0.1;
    const long double q = static_cast<long double>(x) / t + 0.5L;
    const long double whole = std::trunc(q);
    if (std::isnan(q) || !(whole >= -9223372036854775808.0L && whole < 9223372036854775808.0L))
        throw EInvalidOp();
    const auto k = static_cast<long long>(whole);
    return static_cast<double>(static_cast<long double>(k) * t);
}

} // namespace movira
