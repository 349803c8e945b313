// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace movira::art {

QFont PixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void DrawCentredText(QPainter& p, const QFont& font, const QColor& colour, double x,
                     double baseline, const QString& text)
{
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(qRound(x - metrics.horizontalAdvance(text) / 2), baseline), text);
}

QSize ScaledSize(QSize size, double scale)
{
    return {qRound(size.width() * scale), qRound(size.height() * scale)};
}

QImage KeyedMark(QSize size, double scale, const QPainterPath& shape, const QColor& light,
                 const QColor& dark, const QColor& border)
{
    const QSize pixels = ScaledSize(size, scale);
    QImage coverage(pixels, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    // The shape is laid out in the mark's own pixels; the painter scales it.
    coverage.setDevicePixelRatio(scale);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = shape.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        fill.setColorAt(0, light);
        fill.setColorAt(1, dark);
        p.fillPath(shape, fill);
        // A border inside the silhouette, about a pixel wide at 24 pixels: the
        // pen straddles the outline and the clip keeps its inner half.
        p.setClipPath(shape);
        const double side = std::min(size.width(), size.height());
        p.strokePath(shape, QPen(border, side * 0.075, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    QImage out(pixels, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = QColor::fromRgba(coverage.pixel(x, y)); // pixel() unpremultiplies
            out.setPixel(x, y,
                         c.alpha() >= 128 ? qRgb(c.red(), c.green(), c.blue()) : kMagenta.rgb());
        }
    }
    return out;
}

} // namespace movira::art
