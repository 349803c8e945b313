// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Shape.h"

#include "widgets/PixelBox.h"

#include <QPainter>

#include <algorithm>

namespace movira {

TShape::TShape(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // Shapes are decoration: clicks go to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TShape::SetNoFill()
{
    m_fill.reset();
    update();
}

void TShape::SetFill(const ThemeColor& color)
{
    m_fill = color;
    update();
}

void TShape::SetOutline(const ThemeColor& color)
{
    m_outline = color;
    update();
}

QColor TShape::FillColor() const
{
    return m_fill ? m_fill->Resolve(palette()) : QColor();
}

QColor TShape::OutlineColor() const
{
    return m_outline.Resolve(palette());
}

int TShape::CornerEllipse() const
{
    return m_kind == Kind::RoundRect ? std::min(width(), height()) / 4 : 0;
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (m_kind == Kind::Rectangle && ratio != 1) {
        // On a scaled desktop the rectangle is laid on whole device pixels
        // as the calendars lay theirs, with an outline as wide as the scale's
        // whole pixels, so it lines up with the calendars' borders and is
        // not one pixel here and two there.
        const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
        DrawInDevicePixels(painter);
        const QRect box = DevicePixelBox(origin, size(), ratio);
        if (m_fill)
            painter.fillRect(box, FillColor());
        FillOutline(painter, box, std::max(1, qRound(ratio)), OutlineColor());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, m_kind == Kind::RoundRect);
    painter.setPen(QPen(OutlineColor(), 1));
    painter.setBrush(m_fill ? QBrush(FillColor()) : QBrush(Qt::NoBrush));
    // A one-pixel outline along the inner edge of the box, as a GDI shape has.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == Kind::RoundRect) {
        const qreal radius = CornerEllipse() / 2.0;
        painter.drawRoundedRect(box, radius, radius);
    } else {
        painter.drawRect(box);
    }
}

} // namespace movira
