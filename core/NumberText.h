// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers as text, both ways, and the rounding of the body-mass index.

#include <string>
#include <string_view>

namespace movira {

// Reads text as a number in extended precision. Accepted: leading blanks,
// an optional sign, digits with at most one decimal separator (at least one
// digit or the separator), an optional exponent "E"/"e" with optional sign and
// digits, trailing blanks. Anything else raises EConvertError with the message
// "'<text>' no es un valor de punto flotante válido".
long double StrToFloat(std::string_view text, char decimalSeparator);
long double StrToFloat(std::string_view text); // current decimal separator
bool TryStrToFloat(std::string_view text, char decimalSeparator, long double& value);

// General format with 15 significant digits: fixed notation for decimal
// exponents -3 ... 15 of 0.ddd x 10^E, otherwise scientific ("1E16", "1,5E-5").
// Zero of either sign gives "0"; NaN and the infinities "NAN", "INF", "-INF".
std::string FloatToStr(double value, char decimalSeparator);
std::string FloatToStr(double value); // current decimal separator

// Rounds to one decimal with the factor 0.1 as a double (a little above one
// tenth), in extended precision: halves go toward zero. EInvalidOp when the
// quotient does not fit a signed 64-bit integer.
double RoundToTenth(double x);

} // namespace movira
