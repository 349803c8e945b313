// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BodyMass.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace movira {
namespace {

struct BodyMassCase {
    const char* weight;
    const char* height;
    const char* shown;
    const char* classText;
};

// The whole path of the page: the two texts read, the index rounded, shown and classified.
TEST(BodyMassIndex, ShowsAndClassifiesTheRoundedIndex)
{
    const BodyMassCase cases[] = {
        {"70", "170", "24.2", "Ideal"},
        {"50", "170", "17.3", "Bajo peso"},
        {"90", "170", "31.1", "Sobrepeso"},
        {"100", "200", "25", "Ideal"},
        {"89", "200", "22.2", "Ideal"},
        {"91", "200", "22.7", "Ideal"},
        {"90", "200", "22.5", "Ideal"},
        {"75.8", "200", "18.9", "Bajo peso"},
        {"76", "200", "19", "Ideal"},
        {"112.2", "200", "28", "Ideal"},
        {"112.4", "200", "28.1", "Sobrepeso"},
        {"80.9", "170", "28", "Ideal"},
        {"54.9", "170", "19", "Ideal"},
        {".", "170", "0", "Bajo peso"},
        {"0", "170", "0", "Bajo peso"},
        {"100", "0.00001", "1E16", "Sobrepeso"},
        // Exactly 23.75; in double arithmetic 1.2 x 1.2 comes out low and the index shows 23.8.
        {"34.2", "120", "23.7", "Ideal"},
    };
    for (const BodyMassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " kg, " << c.height << " cm");
        const double index = BodyMassIndex(StrToFloat(c.weight, '.'), StrToFloat(c.height, '.'));
        EXPECT_EQ(FloatToStr(index, '.'), c.shown);
        EXPECT_STREQ(BodyMassClassText(ClassifyBodyMass(index)), c.classText);
    }
}

TEST(BodyMassIndex, FailsWhenTheIndexIsTooLargeToRound)
{
    EXPECT_THROW(BodyMassIndex(1e18L, 100), EInvalidOp);
    // Beyond the range of a double once narrowed.
    EXPECT_THROW(BodyMassIndex(StrToFloat("1e400", '.'), 100), EInvalidOp);
}

TEST(ClassifyBodyMass, BothBoundsAreIdeal)
{
    const std::pair<double, BodyMassClass> cases[] = {
        {0, BodyMassClass::Underweight},   {18.9, BodyMassClass::Underweight},
        {19, BodyMassClass::Ideal},        {28, BodyMassClass::Ideal},
        {28.1, BodyMassClass::Overweight}, {1e16, BodyMassClass::Overweight},
    };
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ClassifyBodyMass(index), expected);
    }
}

} // namespace
} // namespace movira
