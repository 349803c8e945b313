// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonts are given by their character height in pixels, as the layout is
// drawn at 96 dots per inch; on a scaled desktop they are device-independent
// pixels and grow with the rest of the layout.

#include <QFont>
#include <QString>

namespace movira {

// The first of the system's name for family (desktop/Faces.h) and its
// substitutes (QFont::substitutes) that is installed, then family itself
// where the system names it otherwise; family itself when none is.
QString InstalledFamily(const QString& family);

// A font of the layout: family, or the face that stands in for it.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

} // namespace movira
