// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The faces the window's layout names, and what stands in for them where
// they are missing (on Linux they usually are).

#include <QFont>

namespace movira {

// The metric twins take the layout's faces' place: "MS Sans Serif" and
// "Arial" become Liberation Sans through fontconfig's "Arial" alias,
// "Verdana" DejaVu Sans. Called once before the first font is made.
void RegisterFontSubstitutes();

// The window font every control inherits: "MS Sans Serif", 11 pixels.
QFont WindowFont();

} // namespace movira
