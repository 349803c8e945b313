// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DisplayCheck.h"

namespace movira {

// A Windows session always has its desktop: Qt's windows platform needs no
// display to be chosen or found.
bool SelectDisplay(int, char*[])
{
    return true;
}

void RestorePlatformVariable() { }

} // namespace movira
