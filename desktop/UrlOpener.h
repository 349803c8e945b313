// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands a web address to the desktop, which opens it with whatever program
// handles that kind of address. The address is never put on a command line.

#include <QString>

#include <functional>

class QWidget;

namespace movira {

using UrlOpenerFunction = std::function<bool(const QString& address)>;

// Called on the user-interface thread when an opener that had started
// reports that it could not open the address.
using UrlFailureFunction = std::function<void()>;

// How the shell is asked to open an address. Windows' open operation
// (ShellExecuteW) takes the window that owns whatever it shows and how the
// program it starts shows its window; the desktop's opener on Linux takes
// neither.
struct ShellRequest {
    QWidget* owner = nullptr; // none: the shell's messages belong to no window
    bool showNormal = true;   // SW_SHOWNORMAL; false: SW_SHOW
};

// Opens address through the current opener; false when it could not at once.
// The default opener refuses addresses that do not parse strictly as a URL.
// On Linux the desktop's opener (xdg-open) runs on its own and is never
// waited for: when it later exits with a failure, failedLater is called (the
// program goes on meanwhile). On Windows the shell answers at once, and a
// result of 32 or less is a failure.
bool OpenUrl(const QString& address, UrlFailureFunction failedLater = {},
             const ShellRequest& request = {});

// Replaces the opener (tests); an empty one restores the desktop's.
void SetUrlOpener(UrlOpenerFunction opener);

} // namespace movira
