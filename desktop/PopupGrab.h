// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a drop-down may grab the keyboard and the mouse while it is open,
// as Qt's popups do, on the display the program runs on.

namespace movira {

// False on Wayland, where the compositor may take a grabbing popup down
// again at once.
bool PopupMayGrab();

} // namespace movira
