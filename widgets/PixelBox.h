// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Boxes drawn on the device's own pixels. On a scaled desktop a logical pixel
// is a pixel and a half at 150 %: a box whose edges each fall where they
// may, with an outline drawn as a scaled one-pixel pen, comes out with lines
// one pixel wide here and two there. The controls that must line up with one
// another on such a desktop (the shapes, the calendars' borders, the date
// field's glyph) lay their boxes and outlines with these instead.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>

class QPainter;

namespace movira {

// The device pixels that an area of size logical pixels covers from origin
// (device pixels, possibly between two) on a device of the ratio given: each
// edge rounded on its own, as the painter clips a widget.
QRect DevicePixelBox(QPointF origin, QSize size, qreal ratio);

// From here on the painter draws in the device's own pixels: a unit of its
// coordinates is one pixel of the device, whatever the ratio.
void DrawInDevicePixels(QPainter& painter);

// An outline line pixels wide along the inside of box, filled as four
// rectangles that do not overlap: the top and bottom lines span the whole
// width, the sides lie between them.
void FillOutline(QPainter& painter, const QRect& box, int line, const QColor& color);

} // namespace movira
