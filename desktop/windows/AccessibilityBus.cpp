// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/AccessibilityBus.h"

namespace movira {

// Narrator and NVDA ask the window through UI Automation, which Qt's windows
// platform answers whenever a screen reader asks, started before the
// program or after it: there is no bus to join.
void JoinAccessibilityBusFromStart() { }

} // namespace movira
