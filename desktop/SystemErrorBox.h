// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's own box for an error, where the platform has one: Windows'
// message box, with the system's error icon and its own button in the
// user's language, modal to the whole program. Linux desktops have none
// that a program can ask for; there the caller draws the box with Qt.

#include <QString>

namespace movira {

// Shows the system's error box and answers true once it has been closed;
// false at once where the platform has no such box.
bool ShowSystemErrorBox(const QString& caption, const QString& text);

} // namespace movira
