// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Faces.h"

namespace movira {

QString SystemFace(const QString& family)
{
    return family;
}

} // namespace movira
