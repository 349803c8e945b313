// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListDates.h"

#include "core/Errors.h"

#include <algorithm>

namespace movira {

void ListDates::AddDate(TDateTime date)
{
    const auto day = TryDayOf(date);
    if (!day)
        throw EInvalidOp();
    const auto at = std::lower_bound(m_days.begin(), m_days.end(), *day);
    if (at == m_days.end() || *at != *day)
        m_days.insert(at, *day);
}

bool ListDates::ContainsDate(TDateTime date) const
{
    const auto day = TryDayOf(date);
    return day && std::binary_search(m_days.begin(), m_days.end(), *day);
}

void ListDates::ClearDates()
{
    std::vector<std::int32_t>().swap(m_days);
}

} // namespace movira
