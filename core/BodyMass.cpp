// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BodyMass.h"

#include "core/NumberText.h"

namespace movira {

double BodyMassIndex(long double weightKg, long double heightCm)
{
    const long double heightM = heightCm / 100;
    const long double index = weightKg / (heightM * heightM);
    return RoundToTenth(static_cast<double>(index));
}

BodyMassClass ClassifyBodyMass(double roundedIndex)
{
    if (roundedIndex < 19)
        return BodyMassClass::Underweight;
    if (roundedIndex <= 28)
        return BodyMassClass::Ideal;
    return BodyMassClass::Overweight;
}

const char* BodyMassClassText(BodyMassClass bodyMassClass)
{
    switch (bodyMassClass) {
    case BodyMassClass::Underweight:
        return "Bajo peso";
    case BodyMassClass::Ideal:
        return "Ideal";
    case BodyMassClass::Overweight:
        return "Sobrepeso";
    }
    return "";
}

} // namespace movira
