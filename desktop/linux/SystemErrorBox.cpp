// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/SystemErrorBox.h"

namespace movira {

bool ShowSystemErrorBox(const QString&, const QString&)
{
    return false;
}

} // namespace movira
