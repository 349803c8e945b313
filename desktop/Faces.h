// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The faces the program's layout names, as this system has them. The layout
// names the classic faces of Windows ("MS Sans Serif", "Arial", "Verdana").
// On Windows "MS Sans Serif" is still the bitmap face of Windows 3.1
// (sserife.fon), drawn in three sizes only and never scaled: its TrueType
// successor, "Microsoft Sans Serif", has the same design and scales with
// the desktop. On Linux the names stay, and fontconfig's stand-ins answer
// for them (app/LayoutFonts).

#include <QString>

namespace movira {

// The family to ask Qt for in the place of family.
QString SystemFace(const QString& family);

} // namespace movira
