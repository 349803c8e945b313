// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Startup.h"

namespace movira {

// Windows keeps its font list itself, already read when the program starts.
std::thread ReadFontsAhead()
{
    return {};
}

// Qt takes the Windows 11 style where Windows reports 11, the Windows 10
// one (windowsvista) elsewhere; both come with the program (Qt's
// modernwindows style plugin, linked in).
void ApplyPlatformStyle() { }

// Qt's Spanish texts are built into the program (app/CMakeLists.txt).
QString QtTranslationsFolder()
{
    return QStringLiteral(":/qt-translations");
}

} // namespace movira
