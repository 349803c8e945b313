// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PixelBox.h"

#include <QPainter>

namespace movira {

QRect DevicePixelBox(QPointF origin, QSize size, qreal ratio)
{
    const QPointF end = origin + QPointF(size.width(), size.height()) * ratio;
    return QRect(QPoint(qRound(origin.x()), qRound(origin.y())),
                 QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
}

void DrawInDevicePixels(QPainter& painter)
{
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
}

void FillOutline(QPainter& painter, const QRect& box, int line, const QColor& color)
{
    const int inner = box.height() - 2 * line;
    painter.fillRect(QRect(box.left(), box.top(), box.width(), line), color);
    painter.fillRect(QRect(box.left(), box.bottom() + 1 - line, box.width(), line), color);
    if (inner <= 0)
        return;
    painter.fillRect(QRect(box.left(), box.top() + line, line, inner), color);
    painter.fillRect(QRect(box.right() + 1 - line, box.top() + line, line, inner), color);
}

} // namespace movira
