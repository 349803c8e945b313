// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/BoxPlacement.h"

namespace movira {

// Windows tells Qt the frame of every window (GetWindowRect), so Qt's own
// placement already centres a box over its window by the outer edges.
void CentreBoxOverWindow(QWidget*, QWidget*) { }

} // namespace movira
