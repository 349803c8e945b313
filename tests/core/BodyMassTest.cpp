// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BodyMass.h"
#include "cases/BmiCases.h"
#include "core/Errors.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace movira {
namespace {

using test::BmiCase;
using test::kBmiCases;

// The whole path of the page: the two texts read, the index rounded, shown and classified.
TEST(BodyMassIndex, ShowsAndClassifiesTheRoundedIndex)
{
    for (const BmiCase& c : kBmiCases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ": " << c.weight << " kg, " << c.height << " cm");
        const double index = BodyMassIndex(StrToFloat(c.weight, '.'), StrToFloat(c.height, '.'));
        EXPECT_EQ(FloatToStr(index, '.'), c.shown);
        EXPECT_STREQ(BodyMassClassText(ClassifyBodyMass(index)), c.verdict);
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
