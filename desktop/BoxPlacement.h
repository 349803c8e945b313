// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A box placed centred over its window by the outer edges of both. Qt
// centres a box by guessing its frame from the frames of the windows on
// view, and where it cannot read them (KWin through XWayland) it takes 10
// and 40 pixels, and the box opens that far left of and above the centre.
// On X11 the frame is asked of the window manager instead; on Wayland the
// desktop places boxes itself.

class QWidget;

namespace movira {

// Moves box, just sized and placed by Qt for its showing, centred over
// window and inside window's screen. Nothing on a platform other than X11,
// nor when window is box itself or not on view.
void CentreBoxOverWindow(QWidget* box, QWidget* window);

} // namespace movira
