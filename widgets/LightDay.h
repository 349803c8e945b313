// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Weekdays and sets of them, numbered as a calendar's StartOfWeek: 0 Sunday
// to 6 Saturday. A set fits in one byte.

#include <cstdint>
#include <initializer_list>

namespace movira {

enum class TDayOfWeek : std::uint8_t {
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

class LightDay {
public:
    constexpr LightDay() = default;
    constexpr LightDay(std::initializer_list<TDayOfWeek> days)
    {
        for (TDayOfWeek day : days)
            Include(day);
    }

    constexpr bool Contains(TDayOfWeek day) const { return (m_bits & Bit(day)) != 0; }
    // weekday: 0 Sunday ... 6 Saturday; other numbers are never contained.
    constexpr bool Contains(int weekday) const
    {
        return weekday >= 0 && weekday <= 6 && Contains(static_cast<TDayOfWeek>(weekday));
    }
    constexpr void Include(TDayOfWeek day)
    {
        m_bits = static_cast<std::uint8_t>(m_bits | Bit(day));
    }
    constexpr bool IsEmpty() const { return m_bits == 0; }

    friend constexpr bool operator==(LightDay, LightDay) = default;

private:
    static constexpr std::uint8_t Bit(TDayOfWeek day)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(day));
    }

    std::uint8_t m_bits = 0;
};

} // namespace movira
