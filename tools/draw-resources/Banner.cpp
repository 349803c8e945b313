// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drawing.h"
#include "Pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace movira::art {

namespace {

// Paints a 469 by 42 shop banner: a blue panel with two lines of text on the left and a bag with a
// shop name on the white rest. The layout flows from left to right out of measured text: the
// longer line fixes where the panel ends, and that edge fixes the space in which the bag and name
// are centred. A longer text or another font therefore moves everything to its right.
const QColor kNavy{10, 52, 120};
const QColor kBlue{33, 112, 212};
const QColor kTeal{16, 150, 120};
const QColor kTealDark{10, 110, 90};
const QColor kInk{22, 46, 78};

// The marketplace's mark: a shopping bag with its handle.
void DrawBag(QPainter& p, const QRectF& body)
{
    const double w = body.width();
    // The handle's ends reach 2 units below the bag's top edge. Painting it before the bag lets
    // the bag hide them.
    QPainterPath handle;
    handle.moveTo(body.left() + w * 0.28, body.top() + 2);
    handle.cubicTo(body.left() + w * 0.28, body.top() - w * 0.55, body.right() - w * 0.28,
                   body.top() - w * 0.55, body.right() - w * 0.28, body.top() + 2);
    p.setPen(QPen(kTealDark, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(handle);

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, kTeal.lighter(115));
    fill.setColorAt(1, kTealDark);
    QPainterPath bag;
    // Slightly wider at the bottom, as a paper bag stands.
    bag.moveTo(body.left() + 1.5, body.top());
    bag.lineTo(body.right() - 1.5, body.top());
    bag.lineTo(body.right(), body.bottom() - 2);
    bag.quadTo(body.right(), body.bottom(), body.right() - 2, body.bottom());
    bag.lineTo(body.left() + 2, body.bottom());
    bag.quadTo(body.left(), body.bottom(), body.left(), body.bottom() - 2);
    bag.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(bag);

    // Eyelets where the handle goes in, and a white fold across the top.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(body.left() + w * 0.28, body.top() + 3.5), 1.3, 1.3);
    p.drawEllipse(QPointF(body.right() - w * 0.28, body.top() + 3.5), 1.3, 1.3);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.drawLine(QPointF(body.left() + 2.5, body.top() + 7.5),
               QPointF(body.right() - 2.5, body.top() + 7.5));
}

} // namespace

QImage DrawBanner(double scale)
{
    QImage image(ScaledSize({469, 42}, scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Laid out in the banner's own pixels; the painter scales everything.
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QString invitation = QStringLiteral("Compre nuestros productos en línea");
    const QString promise = QStringLiteral("Envíos a todo el país  ·  Pago seguro");
    const QFont invitationFont = PixelFont(QStringLiteral("Liberation Sans"), 16, true);
    const QFont promiseFont = PixelFont(QStringLiteral("Liberation Sans"), 11);
    const double textLeft = 14;
    const double textRight = textLeft
        + std::max(QFontMetricsF(invitationFont).horizontalAdvance(invitation),
                   QFontMetricsF(promiseFont).horizontalAdvance(promise));

    // The blue panel ends in a slant, with a thin light edge along it.
    const double slantTop = textRight + 40;
    // The lower corner lies 14 left of the upper one, which still leaves 26 units between the
    // longer text line and the slant. A textRight of 290 puts the corners at 330 and 316.
    const double slantBottom = slantTop - 14;
    QPainterPath panel;
    panel.moveTo(0, 0);
    panel.lineTo(slantTop, 0);
    panel.lineTo(slantBottom, 42);
    panel.lineTo(0, 42);
    panel.closeSubpath();
    QLinearGradient blue(0, 0, slantTop, 0);
    blue.setColorAt(0, kNavy);
    blue.setColorAt(1, kBlue);
    p.fillPath(panel, blue);
    QLinearGradient gloss(0, 0, 0, 42);
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 10));
    // Two stops this close together switch from a light tint to a dark one almost at once, giving
    // a visible break halfway down the panel.
    gloss.setColorAt(0.51, QColor(0, 0, 0, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 18));
    p.fillPath(panel, gloss);
    p.setPen(QPen(QColor(120, 190, 255), 3.0));
    // Runs one unit past the top and bottom so that the ends of the stroke fall outside the
    // banner.
    p.drawLine(QPointF(slantTop + 3, -1), QPointF(slantBottom + 3, 43));

    p.setFont(invitationFont);
    p.setPen(QColor(0, 20, 60, 90));
    // A translucent dark copy, one unit right and down, becomes a shadow once the white text is
    // drawn over it.
    p.drawText(QPointF(textLeft + 1, 20 + 1), invitation);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, 20), invitation);
    p.setFont(promiseFont);
    p.setPen(QColor(206, 228, 255));
    p.drawText(QPointF(textLeft, 34), promise);

    // The marketplace's mark, centred in the white part.
    const QString name = QStringLiteral("Mercado");
    const QString tagline = QStringLiteral("TIENDA EN LÍNEA");
    const QFont nameFont = PixelFont(QStringLiteral("Liberation Sans"), 21, true);
    QFont taglineFont = PixelFont(QStringLiteral("Liberation Sans"), 8, true);
    // Unhinted, so the wide letter spacing stays even at this small size.
    taglineFont.setHintingPreference(QFont::PreferNoHinting);
    taglineFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    const double nameWidth = QFontMetricsF(nameFont).horizontalAdvance(name);
    const double bagWidth = 20;
    const double gap = 7;
    // Only the name counts towards the width; the tagline is not measured, so a longer one would
    // spoil the centring.
    const double markWidth = bagWidth + gap + nameWidth;
    const double whiteLeft = slantTop + 5;
    // The white part starts 5 right of the slant, past the light edge. With slantTop 330 and a
    // name 90 wide, 134 units remain for a mark of 117, so it starts at 335 + 8.5, rounded to 344.
    const double markLeft = qRound(whiteLeft + (469 - whiteLeft - markWidth) / 2);
    // The bag spans 15 to 35, so it stands on the tagline's baseline.
    DrawBag(p, QRectF(markLeft, 15, bagWidth, 20));
    const double wordLeft = markLeft + bagWidth + gap;
    p.setFont(nameFont);
    p.setPen(kInk);
    p.drawText(QPointF(wordLeft, 25), name);
    p.setFont(taglineFont);
    p.setPen(kTealDark);
    p.drawText(QPointF(wordLeft + 1, 35), tagline);
    return image;
}

} // namespace movira::art
