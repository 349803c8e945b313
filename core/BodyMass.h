// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Body-mass index: weight in kilograms over the square of the height in metres.

namespace movira {

enum class BodyMassClass { Underweight, Ideal, Overweight };

// The index rounded to one decimal (RoundToTenth), computed in extended
// precision. heightCm must not be 0. EInvalidOp when the index is too large.
double BodyMassIndex(long double weightKg, long double heightCm);

// 19 and 28 both belong to Ideal.
BodyMassClass ClassifyBodyMass(double roundedIndex);

// "Bajo peso", "Ideal", "Sobrepeso"
const char* BodyMassClassText(BodyMassClass bodyMassClass);

} // namespace movira
