// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LayoutFonts.h"

#include "widgets/Fonts.h"

#include <QStringList>

namespace movira {

void RegisterFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
}

QFont WindowFont()
{
    return PixelFont(QStringLiteral("MS Sans Serif"), 11);
}

} // namespace movira
