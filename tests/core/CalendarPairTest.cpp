// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CalendarPair.h"
#include "CoreTestDates.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace movira {
namespace {

using test::D;
using test::Iso;
using test::IsoRun;

struct RunCase {
    CivilDate runStart;
    int lastOffset;
    CivilDate anchor;
    CivilDate firstShown;
    CivilDate secondShown;
    int litOnFirst;
};

TEST(PlaceRun, SplitsTheRunAtTheEndOfItsFirstMonth)
{
    const RunCase cases[] = {
        // A run of one day.
        {{2025, 4, 10}, 0, {2025, 4, 10}, {2025, 4, 10}, {2025, 5, 10}, 1},
        {{2025, 4, 30}, 0, {2025, 4, 30}, {2025, 4, 30}, {2025, 5, 30}, 1},
        // Starts on the last day of its month.
        {{2025, 4, 30}, 8, {2025, 5, 4}, {2025, 4, 4}, {2025, 5, 4}, 1},
        {{2024, 2, 29}, 5, {2024, 3, 2}, {2024, 2, 2}, {2024, 3, 2}, 1},
        // Ends exactly on the last day of its month.
        {{2025, 2, 20}, 8, {2025, 2, 25}, {2025, 2, 25}, {2025, 3, 25}, 9},
        // Anchor on the 31st with a shorter month before it.
        {{2025, 2, 25}, 10, {2025, 3, 31}, {2025, 2, 28}, {2025, 3, 31}, 4},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message() << Iso(EncodeDate(c.runStart)) << " + " << c.lastOffset);
        const TDateTime start = EncodeDate(c.runStart);
        const CalendarPair pair = PlaceRun(start, c.lastOffset, EncodeDate(c.anchor));
        EXPECT_EQ(Iso(pair.firstDisplayDate), Iso(EncodeDate(c.firstShown)));
        EXPECT_EQ(Iso(pair.secondDisplayDate), Iso(EncodeDate(c.secondShown)));
        EXPECT_EQ(Iso(pair.firstLitDays), IsoRun(start, c.litOnFirst));
        EXPECT_EQ(Iso(pair.secondLitDays),
                  IsoRun(start + c.litOnFirst, c.lastOffset + 1 - c.litOnFirst));
    }
}

TEST(PlaceRun, FailsWhenADayOfTheRunLeavesTheCalendar)
{
    EXPECT_NO_THROW(PlaceRun(D(9999, 11, 28), 5, D(9999, 12, 2)));
    EXPECT_THROW(PlaceRun(D(9999, 12, 28), 5, D(9999, 12, 30)),
                 EDateEncodeError);                                          // run ends in 10000
    EXPECT_THROW(PlaceRun(D(1, 1, 1) - 2, 5, D(1, 1, 2)), EDateEncodeError); // run starts in year 0
    EXPECT_THROW(PlaceRun(D(9999, 12, 29), 2, D(9999, 12, 31) + 1),
                 EDateEncodeError); // anchor outside
}

} // namespace
} // namespace movira
