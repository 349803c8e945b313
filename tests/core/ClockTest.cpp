// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"
#include "CoreTestDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace movira {
namespace {

using test::D;

TEST(Clock, FixedClockHoldsWhileItLivesAndNests)
{
    {
        FixedClock outer(1990, 1, 31);
        EXPECT_EQ(Today(), D(1990, 1, 31));
        {
            FixedClock inner(D(1985, 3, 5));
            EXPECT_EQ(Today(), D(1985, 3, 5));
        }
        EXPECT_EQ(Today(), D(1990, 1, 31));
    }
    EXPECT_NE(Today(), D(1990, 1, 31));
}

TEST(Clock, SetClockReplacesAndAnEmptyFunctionRestores)
{
    SetClock([] { return D(1980, 7, 4); });
    EXPECT_EQ(Today(), D(1980, 7, 4));
    SetClock({});
    EXPECT_NE(Today(), D(1980, 7, 4));
}

// Sets the process time zone (TZ; an empty one on Windows, whose C library
// has no unsetenv, takes the system's zone again).
void SetZone(const char* zone)
{
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

// Switches the process time zone for one test.
class TimeZoneFixture : public testing::Test {
protected:
    void TearDown() override { SetZone(m_saved ? m_saved->c_str() : nullptr); }

    TDateTime TodayIn(const char* zone)
    {
        SetZone(zone);
        return Today();
    }

private:
    const char* m_zone = std::getenv("TZ");
    std::optional<std::string> m_saved = m_zone ? std::optional<std::string>(m_zone) : std::nullopt;
};

TEST_F(TimeZoneFixture, TodayIsTheLocalDateAtMidnight)
{
    // Local time in UTC+14 runs 26 hours ahead of UTC-12, so the two local
    // dates are one or two days apart, never the same.
    // Zone names of three letters, which both C libraries read.
    const TDateTime east = TodayIn("EAS-14");
    const TDateTime west = TodayIn("WES+12");
    EXPECT_EQ(east, std::floor(east));
    EXPECT_EQ(west, std::floor(west));
    EXPECT_GE(east - west, 1);
    EXPECT_LE(east - west, 2);
}

} // namespace
} // namespace movira
