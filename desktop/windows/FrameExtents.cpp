// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FrameExtents.h"

#include <QMargins>

namespace movira {

// Qt knows the frame Windows gives a window before it is shown and places
// the window by its outer edges itself.
QMargins FrameExtents(QWidget*)
{
    return {};
}

} // namespace movira
