// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drawing.h"
#include "Pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace movira::art {

namespace {

// Paints the 414 by 328 picture of an about page: a calendar logo and a feature column at the top,
// a rule, the maker's mark and name, and a closing row of text. DrawAboutPicture prepares the
// image and one painter, lends that painter to the two logo helpers and draws the remaining text
// itself. The helpers leave pen and brush changed, so the steps after them set their own. Later
// shapes cover earlier ones, so the drawing order matters.
const QColor kRose{222, 70, 114};
const QColor kRoseDark{178, 38, 82};
const QColor kInk{29, 53, 87};
const QColor kGrey{110, 118, 132};
const QColor kLightGrey{226, 230, 236};
const QColor kTeal{20, 128, 132};
const QColor kTealDark{12, 92, 98};

// The size is roughly the full width, as the sides lie about s from the centre. The path climbs
// from the bottom tip over the left lobe to the notch and returns down a mirrored right lobe, so a
// factor changed on one side must change on the other. With size 55.2, s is 27.6: the tip lies
// 26.2 below the centre and the notch 13.8 above it.
QPainterPath Heart(QPointF centre, double size)
{
    // Two lobes meeting in a point, drawn as cubic curves.
    const double s = size / 2;
    const double x = centre.x();
    const double y = centre.y();
    QPainterPath heart;
    heart.moveTo(x, y + s * 0.95);
    heart.cubicTo(x - s * 0.35, y + s * 0.6, x - s * 1.05, y + s * 0.15, x - s * 1.0, y - s * 0.35);
    heart.cubicTo(x - s * 0.95, y - s * 0.95, x - s * 0.2, y - s * 1.05, x, y - s * 0.5);
    heart.cubicTo(x + s * 0.2, y - s * 1.05, x + s * 0.95, y - s * 0.95, x + s * 1.0, y - s * 0.35);
    heart.cubicTo(x + s * 1.05, y + s * 0.15, x + s * 0.35, y + s * 0.6, x, y + s * 0.95);
    heart.closeSubpath();
    return heart;
}

// The product's logo: a calendar page with a heart on it.
void DrawCalendarLogo(QPainter& p, const QRectF& page)
{
    const double radius = 12;
    // Soft shadow under the page.
    for (int i = 6; i >= 1; --i) {
        // Each pass grows the page by i on every side and shifts it 3 right and 5 down. The fill
        // is nearly transparent, so the overlapping layers add up to a shadow that fades outwards.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 40, 60, 7));
        p.drawRoundedRect(page.adjusted(-i + 3, -i + 5, i + 3, i + 5), radius + i, radius + i);
    }

    QPainterPath outline;
    outline.addRoundedRect(page, radius, radius);
    p.fillPath(outline, Qt::white);

    const double bandHeight = page.height() * 0.26;
    const QRectF band(page.left(), page.top(), page.width(), bandHeight);
    QLinearGradient bandFill(band.topLeft(), band.bottomLeft());
    bandFill.setColorAt(0, kRose.lighter(110));
    bandFill.setColorAt(1, kRoseDark);
    p.save();
    // The clip cuts the rounded page shape at the band's lower edge, so the band keeps the page's
    // top corners but ends straight. Without the restore, the cells and the heart would be clipped
    // away too.
    p.setClipRect(band);
    p.fillPath(outline, bandFill);
    p.restore();

    // Day cells, faint, behind the heart.
    const int cols = 5;
    const int rows = 3;
    const double cellGap = 6;
    const QRectF grid = page.adjusted(14, bandHeight + 12, -14, -14);
    // Gaps lie only between cells, one fewer than the cells in a row. The 120 unit page leaves a
    // grid 92 wide, so a cell is (92 - 4 * 6) / 5 = 13.6 wide.
    const double cellW = (grid.width() - (cols - 1) * cellGap) / cols;
    const double cellH = (grid.height() - (rows - 1) * cellGap) / rows;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            p.setBrush(QColor(241, 243, 247));
            p.drawRoundedRect(QRectF(grid.left() + c * (cellW + cellGap),
                                     grid.top() + r * (cellH + cellGap), cellW, cellH),
                              3, 3);
        }
    }

    // Stroked after the band and the cells so that neither covers the page's border.
    p.setPen(QPen(QColor(200, 206, 216), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // Binder rings over the band's top edge.
    for (double fx : {0.3, 0.7}) {
        const QRectF ring(page.left() + page.width() * fx - 5, page.top() - 10, 10, 22);
        QLinearGradient metal(ring.topLeft(), ring.topRight());
        metal.setColorAt(0, QColor(120, 128, 140));
        metal.setColorAt(0.5, QColor(235, 238, 242));
        metal.setColorAt(1, QColor(110, 118, 130));
        p.setPen(QPen(QColor(80, 88, 100), 1.0));
        p.setBrush(metal);
        p.drawRoundedRect(ring, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 30, 66));
        p.drawEllipse(QPointF(ring.center().x(), page.top() + bandHeight * 0.72), 3.2, 3.2);
    }

    // The heart, with a light glint.
    const QPointF heartCentre(page.center().x(),
                              page.top() + bandHeight + (page.height() - bandHeight) / 2 + 1);
    const QPainterPath heart = Heart(heartCentre, page.width() * 0.46);
    QRadialGradient heartFill(heartCentre + QPointF(-10, -12), page.width() * 0.4);
    heartFill.setColorAt(0, QColor(255, 128, 160));
    heartFill.setColorAt(1, kRoseDark);
    // The white pen straddles the outline and the fill drawn next covers its inner half, leaving a
    // rim 2 units wide.
    p.setPen(QPen(QColor(255, 255, 255), 4.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(heart);
    p.setPen(Qt::NoPen);
    p.setBrush(heartFill);
    p.drawPath(heart);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(
        QPointF(heartCentre.x() - page.width() * 0.11, heartCentre.y() - page.width() * 0.09), 4.5,
        3);
}

// The maker's mark: a white Q on a teal disc, its tail cutting the ring.
void DrawMakerMark(QPainter& p, QPointF centre, double radius)
{
    QLinearGradient disc(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
    disc.setColorAt(0, kTeal.lighter(120));
    disc.setColorAt(1, kTealDark);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);

    const double ring = radius * 0.5;
    const double stroke = radius * 0.2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, stroke));
    p.drawEllipse(centre, ring, ring);

    // The tail, with a teal gap either side where it crosses the ring.
    const QPointF from = centre + QPointF(ring * 0.35, ring * 0.35);
    const QPointF to = centre + QPointF(radius * 0.66, radius * 0.66);
    // The wider dark stroke goes first and the white tail on top, so only its margins show. At
    // radius 23 the strokes are 10.12 and 4.6 wide, which leaves 2.76 on each side.
    p.setPen(QPen(kTealDark, stroke * 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from + QPointF(stroke * 0.3, stroke * 0.3),
               to - QPointF(stroke * 0.6, stroke * 0.6));
    p.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

} // namespace

QImage DrawAboutPicture(double scale)
{
    QImage image(ScaledSize({414, 328}, scale), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before any drawing.
    image.fill(Qt::white);
    // Laid out in the picture's own pixels; the painter scales everything.
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QString sans = QStringLiteral("Liberation Sans");

    DrawCalendarLogo(p, QRectF(40, 34, 120, 120));

    // Name and features in a column centred over the version label.
    const double column = kAboutVersionArea.left() + kAboutVersionArea.width() / 2.0;
    QFont kicker = PixelFont(sans, 10, true);
    // Set before the font is handed over, because DrawCentredText measures with that font and so
    // counts the extra spacing.
    kicker.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    DrawCentredText(p, kicker, kGrey, column, 40, QStringLiteral("CALCULADORA DE SALUD"));
    DrawCentredText(p, PixelFont(sans, 21, true), kInk, column, 68,
                    QStringLiteral("Quirvel - Ostrivan"));

    const QFont featureFont = PixelFont(sans, 12);
    const QStringList features = {QStringLiteral("Fecha probable de parto"),
                                  QStringLiteral("Días fértiles y ovulación"),
                                  QStringLiteral("Índice de masa corporal")};
    double featureWidth = 0;
    for (const QString& f : features)
        featureWidth = std::max(featureWidth, QFontMetricsF(featureFont).horizontalAdvance(f));
    // Centres bullet and text as one block, with 12 units kept for the bullet. If the widest line
    // measures 148, the block starts 80 left of the column's centre and the text 68 left of it.
    const double featureLeft = qRound(column - (featureWidth + 12) / 2 + 12);
    p.setFont(featureFont);
    for (int i = 0; i < features.size(); ++i) {
        const double baseline = 120 + i * 18;
        p.setPen(Qt::NoPen);
        p.setBrush(kRose);
        p.drawEllipse(QPointF(featureLeft - 9, baseline - 4), 2.6, 2.6);
        p.setPen(QColor(70, 80, 96));
        p.drawText(QPointF(featureLeft, baseline), features[i]);
    }

    p.setPen(QPen(kLightGrey, 1));
    // Without smoothing the thin rule stays crisp instead of blurring across two pixel rows. The
    // round mark below needs smoothing again.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawLine(24, 180, 390, 180);
    p.setRenderHint(QPainter::Antialiasing, true);

    // The maker's mark and name, centred across the picture.
    const QFont makerFont = PixelFont(sans, 30, true);
    const QFont makerTagFont = PixelFont(sans, 11);
    const QString maker = QStringLiteral("Quirvel");
    const QString makerTag = QStringLiteral("Programas para la salud familiar");
    const double markRadius = 23;
    // The wider of the two lines sets the block's width. A text width of 170 gives 46 + 12 + 170 =
    // 228, so the block starts at 93.
    const double textWidth = std::max(QFontMetricsF(makerFont).horizontalAdvance(maker),
                                      QFontMetricsF(makerTagFont).horizontalAdvance(makerTag));
    const double blockWidth = 2 * markRadius + 12 + textWidth;
    const double blockLeft = qRound((414 - blockWidth) / 2);
    DrawMakerMark(p, QPointF(blockLeft + markRadius, 226), markRadius);
    p.setFont(makerFont);
    p.setPen(kTealDark);
    p.drawText(QPointF(blockLeft + 2 * markRadius + 12, 228), maker);
    p.setFont(makerTagFont);
    p.setPen(kGrey);
    p.drawText(QPointF(blockLeft + 2 * markRadius + 13, 245), makerTag);

    // Bottom row: the page's site link goes under the invitation at the left;
    // the rights line sits at the right.
    p.setFont(PixelFont(sans, 11));
    p.setPen(kGrey);
    p.drawText(QPointF(kAboutLinkArea.left(), 290),
               QStringLiteral("Visite nuestro sitio en Internet:"));
    const QFont rightsFont = PixelFont(sans, 10);
    const QFontMetricsF rights(rightsFont);
    p.setFont(rightsFont);
    p.setPen(kGrey);
    const QString rights1 = QStringLiteral("© 2026 Quirvel.");
    const QString rights2 = QStringLiteral("Todos los derechos reservados.");
    // Each line is right-aligned by subtracting its own width from 390, where the rule above also
    // ends.
    p.drawText(QPointF(390 - rights.horizontalAdvance(rights1), 297), rights1);
    p.drawText(QPointF(390 - rights.horizontalAdvance(rights2), 310), rights2);
    return image;
}

} // namespace movira::art
