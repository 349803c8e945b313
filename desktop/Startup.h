// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program's start differs in per platform: the font list read ahead,
// the style the controls are drawn in, and where Qt's own translated texts
// are.

#include <QString>

#include <thread>

namespace movira {

// Starts reading the system's font configuration on a thread of its own
// where that is the longest single step before the window can be drawn
// (fontconfig on Linux); an empty thread where there is nothing to read.
std::thread ReadFontsAhead();

// Gives the application the style of its controls, after the application
// object exists: Fusion on Linux, where each desktop has its own; on Windows
// the desktop's own (Windows 11 or Windows 10), which Qt chooses itself.
void ApplyPlatformStyle();

// The folder that holds Qt's translations of its own texts (qtbase_es.qm):
// the system's on Linux (qt6-translations-l10n), inside the program on
// Windows, where no Qt is installed.
QString QtTranslationsFolder();

} // namespace movira
