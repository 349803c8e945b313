// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The current date. Everything that needs "today" asks Today(), so tests can
// fix the day they run on.

#include "DateTime.h"

#include <functional>

namespace movira {

// The local date at midnight.
TDateTime Today();

// Replaces the clock (tests). An empty function restores the system clock.
void SetClock(std::function<TDateTime()> clock);

// Fixes Today() to one civil date while the object lives (tests).
class FixedClock {
public:
    explicit FixedClock(TDateTime today);
    FixedClock(int year, int month, int day);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::function<TDateTime()> m_previous; // restored by the destructor
};

} // namespace movira
