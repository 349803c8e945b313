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
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (kind_ == Kind::Rectangle && ratio != 1) {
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
        if (fill_)
            painter.fillRect(box, FillColor());
        const QColor outline = OutlineColor();
        painter.fillRect(QRect(box.left(), box.top(), box.width(), line), outline);
        painter.fillRect(QRect(box.left(), box.bottom() + 1 - line, box.width(), line), outline);
        painter.fillRect(QRect(box.left(), box.top(), line, box.height()), outline);
        painter.fillRect(QRect(box.right() + 1 - line, box.top(), line, box.height()), outline);
        return;
    }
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
