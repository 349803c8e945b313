// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"

#include <ctime>
#include <utility>

namespace movira {

namespace {

std::function<TDateTime()>& ClockFunction()
{
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime SystemToday()
{
    // libstdc++ 12 has no time-zone database, so the local date comes from the C library.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now); // Windows' C library: the same, arguments the other way round
#else
    localtime_r(&now, &local);
#endif
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

TDateTime Today()
{
    const auto& clock = ClockFunction();
    return clock ? clock() : SystemToday();
}

void SetClock(std::function<TDateTime()> clock)
{
    ClockFunction() = std::move(clock);
}

FixedClock::FixedClock(TDateTime today) : m_previous(ClockFunction())
{
    SetClock([today] { return today; });
}

FixedClock::FixedClock(int year, int month, int day) : FixedClock(EncodeDate(year, month, day)) { }

FixedClock::~FixedClock()
{
    SetClock(std::move(m_previous));
}

} // namespace movira
