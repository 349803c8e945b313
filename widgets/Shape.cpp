// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Shape.h"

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

void TShape::SetFill(const TColor& color)
{
    m_fill = color;
    update();
}

void TShape::SetOutline(const TColor& color)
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
        // On a scaled desktop the rectangle is laid on whole device pixels,
        // its box as the painter clips it (each edge rounded), as the
        // calendars lay theirs, and its outline as wide as the
        // scale's whole pixels, so it lines up with the calendars' borders
        // and is not one pixel here and two there.
        const QTransform toDevice = painter.deviceTransform();
        painter.setWorldTransform(toDevice.inverted());
        const QPointF origin = toDevice.map(QPointF(0, 0));
        const QPointF end = origin + QPointF(width(), height()) * ratio;
        const QRect box(QPoint(qRound(origin.x()), qRound(origin.y())),
                        QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
        const int line = std::max(1, qRound(ratio));
        if (m_fill)
            painter.fillRect(box, FillColor());
        const QColor outline = OutlineColor();
        painter.fillRect(QRect(box.left(), box.top(), box.width(), line), outline);
        painter.fillRect(QRect(box.left(), box.bottom() + 1 - line, box.width(), line), outline);
        painter.fillRect(QRect(box.left(), box.top(), line, box.height()), outline);
        painter.fillRect(QRect(box.right() + 1 - line, box.top(), line, box.height()), outline);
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
