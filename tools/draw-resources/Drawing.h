// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the pictures.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace movira::art {

inline const QColor kMagenta{255, 0, 255};

// A font by family and pixel height, hinted fully so small text stays crisp.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);

// Text drawn so that its baseline sits at y and it is centred on x.
void DrawCentredText(QPainter& p, const QFont& font, const QColor& colour, double x,
                     double baseline, const QString& text);

// A mark filled with a diagonal gradient and a dark inner border, keyed onto
// magenta: a pixel belongs to the mark when the shape covers at least half of
// it, and then takes the mark's colour at full strength.
QImage KeyedMark(QSize size, double scale, const QPainterPath& shape, const QColor& light,
                 const QColor& dark, const QColor& border);

} // namespace movira::art
