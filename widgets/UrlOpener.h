// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands a web address to the desktop, which opens it with whatever program
// handles that kind of address. The address is never put on a command line.

#include <QString>

#include <functional>

namespace movira {

using UrlOpenerFunction = std::function<bool(const QString& address)>;

// Opens address through the current opener; false when it could not. The
// default opener refuses addresses that do not parse strictly as a URL.
bool OpenUrl(const QString& address);

// Replaces the opener (tests); an empty one restores the desktop's.
void SetUrlOpener(UrlOpenerFunction opener);

} // namespace movira
