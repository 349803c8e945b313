#include "widgets/Shape.h"

#include <QPainter>

#include <algorithm>

namespace movira {

TShape::TShape(Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind)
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
