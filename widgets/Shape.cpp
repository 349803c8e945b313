// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Shape.h"

#include <QPainter>

#include <algorithm>

namespace movira {

TShape::TShape(Kind kind, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , fill_([](const QPalette&) { return QColor(Qt::white); })
    , outline_([](const QPalette&) { return QColor(Qt::black); })
{
    // Shapes are decoration: clicks go to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TShape::SetNoFill()
{
    fill_ = nullptr;
    update();
}

void TShape::SetFill(const QColor& color)
{
    SetFill([color](const QPalette&) { return color; });
}

void TShape::SetFill(ColorSource source)
{
    fill_ = std::move(source);
    update();
}

void TShape::SetOutline(const QColor& color)
{
    SetOutline([color](const QPalette&) { return color; });
}

void TShape::SetOutline(ColorSource source)
{
    outline_ = std::move(source);
    update();
}

QColor TShape::FillColor() const
{
    return fill_ ? fill_(palette()) : QColor();
}

QColor TShape::OutlineColor() const
{
    return outline_(palette());
}

int TShape::CornerEllipse() const
{
    return kind_ == Kind::RoundRect ? std::min(width(), height()) / 4 : 0;
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, kind_ == Kind::RoundRect);
    painter.setPen(QPen(OutlineColor(), 1));
    painter.setBrush(fill_ ? QBrush(FillColor()) : QBrush(Qt::NoBrush));
    // A one-pixel outline along the inner edge of the box, as a GDI shape has.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (kind_ == Kind::RoundRect) {
        const qreal radius = CornerEllipse() / 2.0;
        painter.drawRoundedRect(box, radius, radius);
    } else {
        painter.drawRect(box);
    }
}

} // namespace movira
