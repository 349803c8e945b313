// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands a web address to the desktop, which opens it with whatever program
// handles that kind of address. The address is never put on a command line.

#include <QString>

#include <functional>

namespace movira {

using UrlOpenerFunction = std::function<bool(const QString& address)>;

// Called on the user-interface thread when an opener that had started
// reports that it could not open the address.
using UrlFailureFunction = std::function<void()>;

// Opens address through the current opener; false when it could not at once.
// The desktop's opener (xdg-open) runs on its own and is never waited for:
// when it later exits with a failure, failedLater is called (the program
// goes on meanwhile). The default opener refuses addresses that do not parse
// strictly as a URL.
bool OpenUrl(const QString& address, UrlFailureFunction failedLater = {});

// Replaces the opener (tests); an empty one restores the desktop's.
void SetUrlOpener(UrlOpenerFunction opener);

} // namespace movira
