// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's regional settings where the system keeps them apart from any
// locale name: Windows holds month and day names, the decimal symbol and the
// short date format per user (Settings › Time & language › Language &
// region, and the classic Region panel's own changes to any of them), and
// announces each change to every window. On Linux the locale that the
// environment names is all there is (app/RegionalSettingsReader reads it).

#include <QLocale>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace movira {

// The texts as the system gives them; empty where it gives none.
struct SystemRegionalTexts {
    std::array<QString, 12> longMonthNames; // January first, stand-alone
    std::array<QString, 7> shortDayNames;   // Sunday first
    std::array<QString, 7> longDayNames;    // Sunday first
    QString decimalSeparator;
    QString shortDateFormat; // in Qt's notation (QLocale::toString)
};

// The user's settings as they stand now; nothing where the system keeps none
// of its own (Linux).
std::optional<SystemRegionalTexts> SystemRegionalSettings();

// The locale the user's dates are written in where the system keeps one
// apart from the environment (Windows: a LANG set by a Unix-like shell must
// not hide the user's settings); nothing elsewhere.
std::optional<QLocale> SystemUserLocale();

// Calls changed on the user-interface thread, once for each announcement,
// whenever the system announces new regional settings (Windows:
// WM_SETTINGCHANGE for "intl"), for as long as owner lives. Nothing happens
// on Linux, where Qt's own LocaleChange is the only announcement.
void WatchRegionalSettings(QObject* owner, std::function<void()> changed);

} // namespace movira
