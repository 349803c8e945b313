// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Faces.h"

namespace movira {

// Replaces one family name, matched whole in any letter case; every other name passes unchanged.
QString SystemFace(const QString& family)
{
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Microsoft Sans Serif");
    return family;
}

} // namespace movira
