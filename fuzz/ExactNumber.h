// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exact comparison of a decimal number N x 10^k with a binary one A x 2^b, in
// plain big-integer arithmetic. The fuzz targets judge the library's
// conversions with it instead of trusting another conversion routine.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace movira::fuzz {

// A natural number, 32 bits a limb, least significant limb first.
class BigNat {
public:
    explicit BigNat(unsigned __int128 value = 0)
    {
        while (value != 0) {
            m_limbs.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    static BigNat FromDigits(const std::string& digits)
    {
        BigNat n;
        // Nine digits at a time fit a limb.
        std::size_t i = 0;
        while (i < digits.size()) {
            const std::size_t count = std::min<std::size_t>(9, digits.size() - i);
            std::uint32_t chunk = 0;
            std::uint32_t scale = 1;
            for (std::size_t j = 0; j < count; ++j) {
                chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
                scale *= 10;
            }
            n.multiplyAdd(scale, chunk);
            i += count;
        }
        return n;
    }

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiplyByPowerOf5(std::int64_t exponent)
    {
        constexpr std::uint32_t k5To13 = 1220703125; // 5^13, the largest power of 5 in a limb
        for (; exponent >= 13; exponent -= 13)
            multiplyAdd(k5To13, 0);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent)
            rest *= 5;
        multiplyAdd(rest, 0);
    }

    void shiftLeft(std::int64_t bits)
    {
        if (m_limbs.empty() || bits <= 0)
            return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = static_cast<int>(bits % 32);
        m_limbs.insert(m_limbs.begin(), whole, 0);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = whole; i < m_limbs.size(); ++i) {
                const std::uint32_t limb = m_limbs[i];
                m_limbs[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry != 0)
                m_limbs.push_back(carry);
        }
    }

    friend int Compare(const BigNat& a, const BigNat& b)
    {
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
    }

    std::vector<std::uint32_t> m_limbs;
};

// Sign of digits x 10^decimalExponent - a x 2^binaryExponent, for a decimal
// digit string (leading zeros allowed). The exponents must be moderate (a
// few ten thousands at most): the numbers are written out in full.
inline int CompareDecimalWithBinary(const std::string& digits, std::int64_t decimalExponent,
                                    unsigned __int128 a, std::int64_t binaryExponent)
{
    BigNat left = BigNat::FromDigits(digits);
    BigNat right(a);
    // 10^k = 5^k x 2^k: the powers of 5 go to the side where they multiply.
    if (decimalExponent >= 0)
        left.multiplyByPowerOf5(decimalExponent);
    else
        right.multiplyByPowerOf5(-decimalExponent);
    if (decimalExponent > binaryExponent)
        left.shiftLeft(decimalExponent - binaryExponent);
    else
        right.shiftLeft(binaryExponent - decimalExponent);
    return Compare(left, right);
}

} // namespace movira::fuzz
