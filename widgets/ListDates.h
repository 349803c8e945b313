// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lit days of a calendar: whole day numbers (TDateTime rounded toward
// minus infinity), ascending, each at most once. A calendar holds at most a
// month of them, so a sorted vector is all it takes.

#include "core/DateTime.h"

#include <cstdint>
#include <span>
#include <vector>

namespace movira {

class ListDates {
public:
    // Adds the day of date unless it is already there. EInvalidOp when the
    // day number does not fit in 32 bits (or date is not a number).
    void AddDate(TDateTime date);
    bool ContainsDate(TDateTime date) const;
    // Removes every day and gives the storage back.
    void ClearDates();

    int Count() const { return static_cast<int>(m_days.size()); }
    std::span<const std::int32_t> Days() const { return m_days; }

private:
    std::vector<std::int32_t> m_days; // ascending, no duplicates
};

} // namespace movira
