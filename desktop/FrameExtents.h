// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame that the window manager draws around a top-level window (title
// bar and borders), known before the window is first shown, so that the
// window can be placed by its outer edges from the start.

#include <QMargins>

class QWidget;

namespace movira {

// Asks the window manager for the frame it will give window, which must not
// be shown yet, and answers it in the window's device-independent pixels.
// Empty margins when nobody tells: no X11 display, no window manager, or one
// that does not report frame extents in time.
QMargins FrameExtents(QWidget* window);

} // namespace movira
