// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drawing.h"
#include "Pictures.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace movira::art {

namespace {

// The mark is laid out in a square centred in the picture, so the 17 x 16
// legend cross keeps the same proportions as the others.
struct Square {
    // Draws the cross and the tick as lines in unit coordinates inside a centred square, thickens
    // them into one outline and hands that with three colours to KeyedMark. Positions and pen
    // widths are fractions of the square's side, and the layout uses the unscaled size; the scale
    // is only passed on.
    double left;
    double top;
    double side;
    QPointF At(double u, double v) const { return {left + u * side, top + v * side}; }
};

Square CentredSquare(QSize size)
{
    const double side = std::min(size.width(), size.height());
    // A 17 x 16 picture gets side 16, left 0.5 and top 0.
    return {(size.width() - side) / 2.0, (size.height() - side) / 2.0, side};
}

QPainterPath Stroked(const QPainterPath& centreLine, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Merges overlapping strokes, so the cross's arms form one outline with no inner edges.
    return stroker.createStroke(centreLine).simplified();
}

} // namespace

QImage DrawCrossMark(QSize size, double scale)
{
    const Square sq = CentredSquare(size);
    // In a 24-pixel square the ends sit 5.76 in; the round caps, of radius 2.52, leave 3.24 free.
    const double inset = 0.24;
    QPainterPath lines;
    lines.moveTo(sq.At(inset, inset));
    lines.lineTo(sq.At(1 - inset, 1 - inset));
    lines.moveTo(sq.At(1 - inset, inset));
    lines.lineTo(sq.At(inset, 1 - inset));
    const QPainterPath shape = Stroked(lines, sq.side * 0.21);
    return KeyedMark(size, scale, shape, QColor(246, 84, 70), QColor(196, 12, 8),
                     QColor(128, 0, 0));
}

QImage DrawTickMark(QSize size, double scale)
{
    const Square sq = CentredSquare(size);
    QPainterPath line;
    line.moveTo(sq.At(0.19, 0.53));
    line.lineTo(sq.At(0.41, 0.75));
    line.lineTo(sq.At(0.82, 0.25));
    const QPainterPath shape = Stroked(line, sq.side * 0.20);
    return KeyedMark(size, scale, shape, QColor(110, 210, 80), QColor(24, 140, 36),
                     QColor(0, 92, 0));
}

} // namespace movira::art
