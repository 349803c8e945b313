// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Weights and heights as the IMC page takes them (with the full stop), and
// the index and class it shows: the core tests read the texts and compute,
// the page's tests type them.

namespace movira::test {

struct BmiCase {
    const char* name;
    const char* weight; // kg
    const char* height; // cm
    const char* shown;
    const char* verdict;
};

// clang-format off
inline constexpr BmiCase kBmiCases[] = {
    {"ideal",               "70",    "170",     "24.2", "Ideal"},
    {"under",               "50",    "170",     "17.3", "Bajo peso"},
    {"over",                "90",    "170",     "31.1", "Sobrepeso"},
    {"exact 25",            "100",   "200",     "25",   "Ideal"},
    {"22.25 goes down",     "89",    "200",     "22.2", "Ideal"},
    {"22.75 goes down",     "91",    "200",     "22.7", "Ideal"},
    {"22.5 stays",          "90",    "200",     "22.5", "Ideal"},
    {"18.95 goes down",     "75.8",  "200",     "18.9", "Bajo peso"},
    {"19 is ideal",         "76",    "200",     "19",   "Ideal"},
    {"28.05 goes down",     "112.2", "200",     "28",   "Ideal"},
    {"28.1 is over",        "112.4", "200",     "28.1", "Sobrepeso"},
    {"27.99 rounds to 28",  "80.9",  "170",     "28",   "Ideal"},
    {"18.996 rounds to 19", "54.9",  "170",     "19",   "Ideal"},
    {"full stop alone",     ".",     "170",     "0",    "Bajo peso"},
    {"weight zero",         "0",     "170",     "0",    "Bajo peso"},
    {"tiny height",         "100",   "0.00001", "1E16", "Sobrepeso"},
    // Exactly 23.75; in double arithmetic 1.2 x 1.2 comes out low and the
    // index would show 23.8.
    {"23.75 goes down",     "34.2",  "120",     "23.7", "Ideal"},
};
// clang-format on

} // namespace movira::test
