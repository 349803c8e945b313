// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DesktopEntryName.h"

namespace movira {

// The taskbar and the Start menu match the window to its shortcut by the
// executable's path and take the name and icon from the executable's own
// resources: there is nothing to name.
void NameDesktopEntry(QWidget*) { }

} // namespace movira
