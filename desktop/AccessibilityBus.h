// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When the program joins the accessibility bus, over which screen readers
// hear it: from the start under a Qt that would not notice a screen reader
// turned on later, else when one asks.

namespace movira {

// Before the application object exists: under a Qt before 6.8 sets
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON, unless the user has set it.
void JoinAccessibilityBusFromStart();

} // namespace movira
