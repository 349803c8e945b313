// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SystemRegionalSettings.h"

namespace movira {

// Both queries answer nullopt and the watcher drops its callback uncalled, so no change is ever
// announced.
std::optional<SystemRegionalTexts> SystemRegionalSettings()
{
    return std::nullopt;
}

std::optional<QLocale> SystemUserLocale()
{
    return std::nullopt;
}

void WatchRegionalSettings(QObject*, std::function<void()>) { }

} // namespace movira
