// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fertility.h"
#include "CoreTestDates.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace movira {
namespace {

using test::D;
using test::Iso;
using test::IsoRun;

// The calendar method in cycle days, with the last period as cycle day 1.
struct CycleDayRule {
    TDateTime lastPeriod;
    int minCycle;
    int maxCycle;

    TDateTime CycleDay(int day) const { return lastPeriod + (day - 1); }
    std::vector<TDateTime> Run() const
    {
        std::vector<TDateTime> run;
        for (int day = minCycle - 18; day <= maxCycle - 11; ++day)
            run.push_back(CycleDay(day));
        return run;
    }
    // The day after the middle day; an even run has two middle days, the earlier counts.
    TDateTime Ovulation() const
    {
        const std::vector<TDateTime> run = Run();
        return run[(run.size() - 1) / 2 + 1];
    }
};

int MonthIndex(TDateTime d)
{
    return YearNumber(d) * 12 + MonthNumber(d) - 1;
}

TEST(ComputeFertileDays, FollowsTheCycleDayRuleForEveryCycleAndStartingDay)
{
    for (TDateTime lastPeriod = D(2024, 1, 1); lastPeriod <= D(2025, 12, 31); ++lastPeriod) {
        for (int minCycle = kShortestCycle; minCycle <= kLongestCycle; ++minCycle) {
            for (int maxCycle = minCycle; maxCycle <= kLongestCycle; ++maxCycle) {
                SCOPED_TRACE(testing::Message()
                             << Iso(lastPeriod) << " " << minCycle << "/" << maxCycle);
                const CycleDayRule rule{lastPeriod, minCycle, maxCycle};
                const std::vector<TDateTime> run = rule.Run();
                const FertilityResult result = ComputeFertileDays(lastPeriod, minCycle, maxCycle);

                ASSERT_EQ(result.start, run.front());
                ASSERT_EQ(result.end, run.back());
                ASSERT_EQ(result.ovulation, rule.Ovulation());
                ASSERT_EQ(result.firstOffset, run.front() - lastPeriod);
                ASSERT_EQ(result.lastOffset, run.back() - lastPeriod);
                ASSERT_EQ(result.spanDays + 1, static_cast<int>(run.size()));

                // The first calendar shows the month of the first fertile day,
                // the second the month after; each lights its month's days of the run.
                const CalendarPair& pair = result.calendars;
                const int firstMonth = MonthIndex(run.front());
                ASSERT_EQ(MonthIndex(pair.firstDisplayDate), firstMonth);
                ASSERT_EQ(MonthIndex(pair.secondDisplayDate), firstMonth + 1);
                const auto firstEnd = std::find_if(run.begin(), run.end(), [&](TDateTime d) {
                    return MonthIndex(d) != firstMonth;
                });
                ASSERT_EQ(pair.firstLitDays, std::vector<TDateTime>(run.begin(), firstEnd));
                ASSERT_EQ(pair.secondLitDays, std::vector<TDateTime>(firstEnd, run.end()));
                for (TDateTime d : pair.secondLitDays)
                    ASSERT_EQ(MonthIndex(d), firstMonth + 1);

                // The calendar of the ovulation's month has it as its current day;
                // the other has the same day number, cut to its month's length.
                const bool ovulationFirst = MonthIndex(result.ovulation) == firstMonth;
                const TDateTime ownDate =
                    ovulationFirst ? pair.firstDisplayDate : pair.secondDisplayDate;
                const TDateTime otherDate =
                    ovulationFirst ? pair.secondDisplayDate : pair.firstDisplayDate;
                ASSERT_EQ(ownDate, result.ovulation);
                ASSERT_EQ(DayNumber(otherDate),
                          std::min(DayNumber(result.ovulation), MonthLength(otherDate)));
            }
        }
    }
}

struct FertileCase {
    CivilDate lastPeriod;
    int minCycle;
    int maxCycle;
    int firstOffset, lastOffset, spanDays;
    CivilDate start, ovulation, end;
    CivilDate firstShown, secondShown;
    int litOnFirst;
};

TEST(ComputeFertileDays, Examples)
{
    const FertileCase cases[] = {
        // January 29 ... 31 on the first calendar, February 1 ... 5 on the second.
        {{2025, 1, 20},
         28,
         28,
         9,
         16,
         7,
         {2025, 1, 29},
         {2025, 2, 2},
         {2025, 2, 5},
         {2025, 1, 2},
         {2025, 2, 2},
         3},
        // The longest run, all in March.
        {{2025, 3, 1},
         22,
         35,
         3,
         23,
         20,
         {2025, 3, 4},
         {2025, 3, 15},
         {2025, 3, 24},
         {2025, 3, 15},
         {2025, 4, 15},
         21},
        {{2025, 2, 15},
         28,
         30,
         9,
         18,
         9,
         {2025, 2, 24},
         {2025, 3, 1},
         {2025, 3, 5},
         {2025, 2, 1},
         {2025, 3, 1},
         5},
        // n even (8): ovulation start + 5; n odd (7): start + 4.
        {{2025, 6, 1},
         28,
         29,
         9,
         17,
         8,
         {2025, 6, 10},
         {2025, 6, 15},
         {2025, 6, 18},
         {2025, 6, 15},
         {2025, 7, 15},
         9},
        {{2025, 6, 1},
         28,
         28,
         9,
         16,
         7,
         {2025, 6, 10},
         {2025, 6, 14},
         {2025, 6, 17},
         {2025, 6, 14},
         {2025, 7, 14},
         8},
        // Ovulation on the 31st: the next month's calendar is clamped to the 30th.
        {{2025, 5, 18},
         28,
         28,
         9,
         16,
         7,
         {2025, 5, 27},
         {2025, 5, 31},
         {2025, 6, 3},
         {2025, 5, 31},
         {2025, 6, 30},
         5},
    };
    for (const FertileCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << Iso(EncodeDate(c.lastPeriod)) << " " << c.minCycle << "/" << c.maxCycle);
        const FertilityResult result =
            ComputeFertileDays(EncodeDate(c.lastPeriod), c.minCycle, c.maxCycle);
        EXPECT_EQ(result.firstOffset, c.firstOffset);
        EXPECT_EQ(result.lastOffset, c.lastOffset);
        EXPECT_EQ(result.spanDays, c.spanDays);
        EXPECT_EQ(Iso(result.start), Iso(EncodeDate(c.start)));
        EXPECT_EQ(Iso(result.ovulation), Iso(EncodeDate(c.ovulation)));
        EXPECT_EQ(Iso(result.end), Iso(EncodeDate(c.end)));
        EXPECT_EQ(Iso(result.calendars.firstDisplayDate), Iso(EncodeDate(c.firstShown)));
        EXPECT_EQ(Iso(result.calendars.secondDisplayDate), Iso(EncodeDate(c.secondShown)));
        EXPECT_EQ(Iso(result.calendars.firstLitDays), IsoRun(result.start, c.litOnFirst));
        EXPECT_EQ(Iso(result.calendars.secondLitDays),
                  IsoRun(result.start + c.litOnFirst, c.spanDays + 1 - c.litOnFirst));
    }
}

TEST(ComputeFertileDays, FailsWhenAShownDateLeavesYears1To9999)
{
    // Run 29 November ... 6 December 9999, ovulation 3 December.
    EXPECT_NO_THROW(ComputeFertileDays(D(9999, 11, 20), 28, 28));
    // Run and ovulation in December 9999: the second calendar would need January 10000.
    EXPECT_THROW(ComputeFertileDays(D(9999, 11, 26), 28, 28), EDateEncodeError);
    EXPECT_THROW(ComputeFertileDays(D(9999, 12, 20), 28, 28), EDateEncodeError);
    // Last period 0000-12-25: the run starts on 0001-01-03.
    EXPECT_NO_THROW(ComputeFertileDays(D(1, 1, 1) - 7, 28, 28));
    // Last period 0000-12-22: the run would start on 0000-12-25.
    EXPECT_THROW(ComputeFertileDays(D(1, 1, 1) - 10, 22, 22), EDateEncodeError);
}

} // namespace
} // namespace movira
