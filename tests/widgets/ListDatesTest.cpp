// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListDates.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

using movira::ListDates;
using movira::TDateTime;

namespace {

struct Probe {
    TDateTime date;
    bool contained;
};

struct AddCase {
    std::string name;
    std::vector<TDateTime> added;
    std::vector<std::int32_t> days; // entries afterwards, in order
    std::vector<Probe> probes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

// 45938 is 2025-10-08.
const AddCase kAddCases[] = {
    {"EmptySetContainsNothing", {}, {}, {{0.0, false}, {-1.0, false}, {45938.0, false}}},
    {"SameDayTwice", {45938.0, 45938.0}, {45938}, {{45938.0, true}}},
    {"MidnightAndEveningAreOneDay",
     {45938.0, 45938.75},
     {45938},
     {{45938.5, true}, {45939.0, false}}},
    {"KeptAscending",
     {10.0, 3.5, 7.0},
     {3, 7, 10},
     {{3.0, true}, {3.99, true}, {4.0, false}, {7.2, true}}},
    {"TimeOfDayDropped",
     {45000.0},
     {45000},
     {{45000.99, true}, {45001.0, false}, {44999.999, false}}},
    {"NegativeFractionRoundsDown",
     {-0.5},
     {-1},
     {{-1.0, true}, {-0.01, true}, {0.0, false}, {-1.01, false}}},
    {"QuarterBeforeDayZero", {-0.25}, {-1}, {{-0.75, true}, {0.25, false}}},
    {"ZeroAndMinusOneDiffer",
     {0.5, -0.5, 0.0},
     {-1, 0},
     {{0.99, true}, {-0.99, true}, {1.0, false}}},
    {"DescendingInputSorted", {5.0, 4.0, 3.0, 2.0, 1.0, 0.0, -1.0}, {-1, 0, 1, 2, 3, 4, 5}, {}},
    {"SignedOrder",
     {-2.0, 2.0, -3.0, 3.0},
     {-3, -2, 2, 3},
     {{-2.5, true}, {2.5, true}, {0.0, false}}},
    {"Int32Limits",
     {2147483647.9, -2147483648.0},
     {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
     {{2147483647.0, true}, {2147483648.0, false}, {-2147483648.5, false}}},
};

class ListDatesAdd : public ::testing::TestWithParam<AddCase> { };

TEST_P(ListDatesAdd, EntriesAndLookups)
{
    const AddCase& c = GetParam();
    ListDates list;
    for (TDateTime d : c.added)
        list.AddDate(d);

    const auto days = list.Days();
    EXPECT_EQ(std::vector<std::int32_t>(days.begin(), days.end()), c.days);
    EXPECT_EQ(list.Count(), static_cast<int>(c.days.size()));
    for (const Probe& p : c.probes)
        EXPECT_EQ(list.ContainsDate(p.date), p.contained) << "date " << p.date;
    for (std::int32_t day : c.days)
        EXPECT_TRUE(list.ContainsDate(day)) << "day " << day;
}

INSTANTIATE_TEST_SUITE_P(Table, ListDatesAdd, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return info.param.name; });

TEST(ListDates, DayOutsideInt32IsRejectedAndSetUnchanged)
{
    ListDates list;
    list.AddDate(7.0);
    for (TDateTime bad : {2147483648.0, -2147483649.0, 1e300, std::nan(""),
                          std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(list.AddDate(bad), movira::EInvalidOp) << bad;
        EXPECT_FALSE(list.ContainsDate(bad)) << bad;
    }
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Days()[0], 7);
}

TEST(ListDates, ClearRemovesEverythingAndListIsReusable)
{
    ListDates list;
    list.ClearDates(); // on an empty list: nothing to do
    EXPECT_EQ(list.Count(), 0);

    for (TDateTime d : {45931.0, 45932.0, 45933.0})
        list.AddDate(d);
    list.ClearDates();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.ContainsDate(45932.0));

    list.AddDate(45940.0);
    list.AddDate(45935.0);
    const auto days = list.Days();
    EXPECT_EQ(std::vector<std::int32_t>(days.begin(), days.end()),
              (std::vector<std::int32_t>{45935, 45940}));
}

// Many additions in random order, with repeats and times of day, against
// std::set as the reference for order and uniqueness.
TEST(ListDates, RandomAdditionsMatchOrderedSet)
{
    std::mt19937 random(20251008);
    std::uniform_int_distribution<int> dayPick(-40, 40);
    std::uniform_real_distribution<double> timePick(0.0, 0.999);
    ListDates list;
    std::set<std::int32_t> reference;
    for (int i = 0; i < 500; ++i) {
        const int day = dayPick(random);
        list.AddDate(day + timePick(random));
        reference.insert(day);
        ASSERT_EQ(list.Count(), static_cast<int>(reference.size()));
    }
    const auto days = list.Days();
    EXPECT_EQ(std::vector<std::int32_t>(days.begin(), days.end()),
              std::vector<std::int32_t>(reference.begin(), reference.end()));
    for (int day = -41; day <= 41; ++day)
        EXPECT_EQ(list.ContainsDate(day + 0.5), reference.count(day) == 1) << day;
}

} // namespace
