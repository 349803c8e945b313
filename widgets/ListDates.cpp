// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListDates.h"

#include "core/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace movira {

namespace {

// The day number of date, or nothing when it leaves the 32-bit range.
std::optional<std::int32_t> DayNumberOf(TDateTime date)
{
    const double day = std::floor(date);
    // Written so that a NaN fails the test as well.
    if (!(day >= std::numeric_limits<std::int32_t>::min() && day <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(day);
}

} // namespace

void TListDates::AddDate(TDateTime date)
{
    const auto day = DayNumberOf(date);
    if (!day)
        throw EInvalidOp();
    const auto at = std::lower_bound(m_days.begin(), m_days.end(), *day);
    if (at == m_days.end() || *at != *day)
        m_days.insert(at, *day);
}

bool TListDates::ContainsDate(TDateTime date) const
{
    const auto day = DayNumberOf(date);
    return day && std::binary_search(m_days.begin(), m_days.end(), *day);
}

void TListDates::ClearDates()
{
    std::vector<std::int32_t>().swap(m_days);
}

} // namespace movira
