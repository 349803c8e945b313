// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Fonts.h"

#include "desktop/Faces.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace movira {

QString InstalledFamily(const QString& family)
{
    // Looked up in the list of installed families, once per family: asked
    // for a missing face, Qt would search its aliases and a list of
    // fallbacks again for every size and weight of it.
    static QHash<QString, QString> installed;
    const auto known = installed.constFind(family);
    if (known != installed.constEnd())
        return *known;
    static const QStringList families = QFontDatabase::families();
    QString face = family;
    // The system's own name for the face first (desktop/Faces.h). Where that
    // is another, the layout's own name is the old face it replaces, which
    // comes after every stand-in.
    const QString systemFace = SystemFace(family);
    QStringList candidates = QStringList{systemFace} + QFont::substitutes(family);
    if (systemFace != family)
        candidates << family;
    for (const QString& candidate : candidates) {
        if (families.contains(candidate, Qt::CaseInsensitive)) {
            face = candidate;
            break;
        }
    }
    installed.insert(family, face);
    return face;
}

QFont PixelFont(const QString& family, int pixelHeight, bool bold)
{
    QFont font(InstalledFamily(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace movira
