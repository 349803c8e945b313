// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells the desktop which desktop entry a window belongs to, so that its
// top bar and task switcher show the program's name and icon.

class QWidget;

namespace movira {

// On X11, names the application's desktop entry (QGuiApplication::
// desktopFileName()) on window, which must not be shown yet: Qt gives X11
// windows only their class (WM_CLASS), which KWin does not match to an
// entry; GNOME and KWin read these properties. On Wayland, Qt hands the
// name over itself, as the window's app id; elsewhere nothing is done.
void NameDesktopEntry(QWidget* window);

} // namespace movira
