// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonts are given by their character height in pixels, as the layout is
// drawn at 96 dots per inch; on a scaled desktop they are device-independent
// pixels and grow with the rest of the layout.

#include <QFont>
#include <QString>

namespace movira {

// Where the faces the layout names are missing (on Linux they usually are),
// the metric twins take their place: "MS Sans Serif" and "Arial" become
// Liberation Sans through fontconfig's "Arial" alias, "Verdana" DejaVu Sans.
void RegisterFontSubstitutes();

// The first of family and its substitutes that is installed; family itself
// when none is.
QString InstalledFamily(const QString& family);

// A font of the layout: family, or the face that stands in for it.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

// The window font every control inherits: "MS Sans Serif", 11 pixels.
QFont WindowFont();

} // namespace movira
