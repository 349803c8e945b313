// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drawing.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace movira::art {

namespace {

// Draws a calculator icon with a paper tape at a requested size. LayoutFor picks a set of
// measurements, either fixed for a small size or scaled from the 256 master, and the drawing
// functions take all positions from that Layout and hold none themselves. DrawIcon paints the body
// first, then the display and keys that lie on it, and the tape last, because the tape must cover
// the body and the slot. A new part thus needs a Layout field, a value in each layout and a place
// in that order.
const QColor kPaper{253, 252, 246};
const QColor kPaperEdge{150, 156, 166};
const QColor kPrint{128, 134, 146};
const QColor kPrintTotal{210, 40, 40};
const QColor kBodyLight{90, 108, 136};
const QColor kBodyDark{42, 54, 74};
const QColor kBodyEdge{24, 31, 44};
const QColor kSlot{14, 18, 26};
const QColor kLcdLight{206, 230, 186};
const QColor kLcdDark{158, 194, 138};
const QColor kLcdInk{38, 58, 40};
const QColor kKey{241, 244, 248};
const QColor kKeyShade{170, 178, 192};
const QColor kOperator{248, 160, 44};
const QColor kOperatorShade{192, 100, 18};

// Where each part lies, in pixels of the finished icon. The 256 design is the
// master (the SVG follows it); 16, 24 and 48 have layouts of their own on whole
// pixels so their edges stay sharp.
struct Layout {
    // Pens are centred on their path, so the body and display are inset by half of this to keep
    // the outline within their rectangles.
    double line;                 // outline width
    QRectF paper;                // the tape, from its top down into the slot
    bool tornEdge;               // a torn top edge, where there is room for one
    // The order matters, as DrawPaper prints the last entry in the total's colour.
    std::vector<QRectF> printed; // figures on the tape; the last is the total
    QRectF body;
    double bodyRadius;
    QRectF slot;
    QRectF display;
    double displayRadius;
    QRectF firstFigure; // "123" in seven-segment figures; empty for none
    double figureStep;
    double figureStroke;
    QRectF keys;
    int keyColumns;
    int keyRows;
    double keyGap;
    double keyRadius;
    double keyShade; // the darker lower edge of each key
};

Layout Master()
{
    Layout l;
    l.line = 6;
    // The tape ends at 80, the middle of the slot (74 + 12 / 2), which is where the front lip
    // begins. Moving one without the other shows the tape's cut end or a gap.
    l.paper = QRectF(80, 8, 96, 72);
    l.tornEdge = true;
    l.printed = {QRectF(124, 28, 40, 6), QRectF(136, 40, 28, 6), QRectF(116, 52, 48, 6),
                 QRectF(108, 64, 56, 6)};
    l.body = QRectF(36, 60, 184, 188);
    l.bodyRadius = 28;
    l.slot = QRectF(68, 74, 120, 12);
    l.display = QRectF(60, 98, 136, 44);
    l.displayRadius = 8;
    l.firstFigure = QRectF(128, 108, 14, 24);
    l.figureStep = 22;
    l.figureStroke = 4;
    // Four columns with three gaps of 8 make keys (136 - 24) / 4 = 28 wide, and three rows make
    // them (76 - 16) / 3 = 20 high.
    l.keys = QRectF(60, 156, 136, 76);
    l.keyColumns = 4;
    l.keyRows = 3;
    l.keyGap = 8;
    l.keyRadius = 6;
    l.keyShade = 4;
    return l;
}

// Multiplies each length by k, while the key counts and the torn edge come over unchanged with the
// copy. A new length added to Layout has to be scaled here too, or it keeps its size from the 256
// design.
Layout Scaled(const Layout& master, double k)
{
    auto scale = [k](const QRectF& r) { return QRectF(r.topLeft() * k, r.size() * k); };
    Layout l = master;
    l.line *= k;
    l.paper = scale(l.paper);
    for (QRectF& r : l.printed)
        r = scale(r);
    l.body = scale(l.body);
    l.bodyRadius *= k;
    l.slot = scale(l.slot);
    l.display = scale(l.display);
    l.displayRadius *= k;
    l.firstFigure = scale(l.firstFigure);
    l.figureStep *= k;
    l.figureStroke *= k;
    l.keys = scale(l.keys);
    l.keyGap *= k;
    l.keyRadius *= k;
    l.keyShade *= k;
    return l;
}

// The plain number fields of Layout have no initial values, so whatever is not set before the
// switch must be set in every case that returns l. Only firstFigure may be left out: a default
// QRectF is empty, which means no figures.
Layout LayoutFor(int size)
{
    Layout l;
    l.line = 1;
    l.keyRadius = 0;
    l.keyShade = 1;
    l.figureStep = 0;
    l.figureStroke = 0;
    switch (size) {
    case 16:
        l.paper = QRect(5, 0, 6, 5);
        l.tornEdge = false;
        l.printed = {QRect(6, 2, 3, 1)};
        l.body = QRect(2, 3, 12, 13);
        l.bodyRadius = 2;
        l.slot = QRect(4, 4, 8, 1);
        l.display = QRect(4, 6, 8, 3);
        l.displayRadius = 0;
        // The sizes are chosen so that keys come out whole: (8 - 2) / 3 = 2 wide and (5 - 1) / 2 =
        // 2 high.
        l.keys = QRect(4, 10, 8, 5);
        l.keyColumns = 3;
        l.keyRows = 2;
        l.keyGap = 1;
        return l;
    case 24:
        l.paper = QRect(8, 0, 8, 8);
        l.tornEdge = false;
        l.printed = {QRect(10, 2, 4, 1), QRect(11, 4, 3, 1), QRect(9, 6, 5, 1)};
        l.body = QRect(3, 5, 18, 19);
        l.bodyRadius = 3;
        l.slot = QRect(6, 7, 12, 2);
        l.display = QRect(5, 10, 14, 5);
        l.displayRadius = 1;
        l.keys = QRect(5, 16, 14, 6);
        l.keyColumns = 4;
        l.keyRows = 2;
        l.keyGap = 2;
        return l;
    case 48:
        l.paper = QRect(14, 1, 20, 16);
        l.tornEdge = true;
        l.printed = {QRect(22, 6, 9, 1), QRect(24, 9, 7, 1), QRect(19, 12, 12, 1)};
        l.body = QRect(6, 12, 36, 35);
        l.bodyRadius = 5;
        l.slot = QRect(11, 15, 26, 4);
        l.display = QRect(10, 20, 28, 8);
        l.displayRadius = 2;
        l.firstFigure = QRect(24, 22, 3, 5);
        l.figureStep = 4;
        l.figureStroke = 1;
        l.keys = QRect(11, 31, 26, 13);
        l.keyColumns = 4;
        l.keyRows = 3;
        l.keyGap = 2;
        return l;
    default:
        // Dividing by 256.0 keeps the fraction; size 32 gives 0.125, where whole-number division
        // would give 0. The values prepared above are dropped here.
        return Scaled(Master(), size / 256.0);
    }
}

// The tape comes out of the slot: it is drawn over the body and its lower end
// disappears under the slot's front lip.
void DrawPaper(QPainter& p, const Layout& l)
{
    const QRectF& r = l.paper;
    if (l.tornEdge) {
        const int teeth = 6;
        const double tooth = r.width() / teeth;
        QPainterPath strip;
        strip.moveTo(r.left(), r.bottom());
        strip.lineTo(r.left(), r.top() + tooth * 0.5);
        for (int i = 0; i < teeth; ++i) {
            // Each tooth rises to the tape's top at its middle and falls half a tooth at its end.
            // At 256 a tooth is 16 wide, so the notches are 8 deep.
            strip.lineTo(r.left() + (i + 0.5) * tooth, r.top());
            strip.lineTo(r.left() + (i + 1) * tooth, r.top() + tooth * 0.5);
        }
        strip.lineTo(r.right(), r.bottom());
        const double half = l.line / 2;
        p.setPen(QPen(kPaperEdge, l.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(kPaper);
        // The path is left open at the bottom, so the fill closes it but the pen draws no edge
        // across the end that goes into the slot.
        p.drawPath(strip.translated(0, half));
    } else {
        p.fillRect(r, kPaperEdge);
        // Inset on three sides only, so that no border crosses the lower end.
        p.fillRect(r.adjusted(l.line, l.line, -l.line, 0), kPaper);
    }
    for (size_t i = 0; i < l.printed.size(); ++i)
        p.fillRect(l.printed[i], i + 1 == l.printed.size() ? kPrintTotal : kPrint);

    const QRectF lip(l.slot.left(), l.slot.center().y(), l.slot.width(), l.slot.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlot);
    // From 4 pixels up the slot has visible round ends, and the lip is cut from the same shape to
    // match them. Below that a plain rectangle does.
    if (l.slot.height() >= 4) {
        QPainterPath front;
        front.addRoundedRect(l.slot, l.slot.height() / 2, l.slot.height() / 2);
        QPainterPath lower;
        lower.addRect(lip);
        p.drawPath(front.intersected(lower));
    } else {
        // Half of a very thin slot would be less than a pixel and look blurred, so the whole slot
        // is filled instead. The 16 layout has a slot 1 high and takes this path; the 24 layout,
        // with 2, uses the lip.
        p.fillRect(lip.height() >= 1 ? lip : l.slot, kSlot);
    }
}

void DrawBody(QPainter& p, const Layout& l)
{
    QLinearGradient fill(l.body.topLeft(), l.body.bottomRight());
    fill.setColorAt(0, kBodyLight);
    fill.setColorAt(1, kBodyDark);
    const double half = l.line / 2;
    p.setPen(QPen(kBodyEdge, l.line));
    p.setBrush(fill);
    p.drawRoundedRect(l.body.adjusted(half, half, -half, -half), l.bodyRadius, l.bodyRadius);

    p.setPen(Qt::NoPen);
    p.setBrush(kSlot);
    p.drawRoundedRect(l.slot, l.slot.height() / 2, l.slot.height() / 2);
}

// Segments of a seven-segment figure: top, top right, bottom right, bottom,
// bottom left, top left, middle.
void DrawFigure(QPainter& p, const QRectF& cell, double stroke, const char* segments)
{
    const double w = cell.width();
    const double h = cell.height();
    const double x = cell.left();
    const double y = cell.top();
    // Upper and lower strokes both run through the middle bar, so corners join without gaps. For a
    // cell 24 high from y 108 with stroke 4, the bar covers 118 to 122, the upper strokes end at
    // 122 and the lower ones start at 118.
    const double mid = y + h / 2 - stroke / 2;
    // The caller sets the brush and turns the pen off; an outline would thicken the segments.
    for (const char* s = segments; *s; ++s) {
        switch (*s) {
        case 'a':
            p.drawRect(QRectF(x, y, w, stroke));
            break;
        case 'b':
            p.drawRect(QRectF(x + w - stroke, y, stroke, h / 2 + stroke / 2));
            break;
        case 'c':
            p.drawRect(QRectF(x + w - stroke, mid, stroke, h / 2 + stroke / 2));
            break;
        case 'd':
            p.drawRect(QRectF(x, y + h - stroke, w, stroke));
            break;
        case 'e':
            p.drawRect(QRectF(x, mid, stroke, h / 2 + stroke / 2));
            break;
        case 'f':
            p.drawRect(QRectF(x, y, stroke, h / 2 + stroke / 2));
            break;
        case 'g':
            p.drawRect(QRectF(x, mid, w, stroke));
            break;
        }
    }
}

void DrawDisplay(QPainter& p, const Layout& l)
{
    QLinearGradient fill(l.display.topLeft(), l.display.bottomLeft());
    fill.setColorAt(0, kLcdLight);
    fill.setColorAt(1, kLcdDark);
    const double half = l.line / 2;
    p.setPen(QPen(kBodyEdge, l.line));
    p.setBrush(fill);
    p.drawRoundedRect(l.display.adjusted(half, half, -half, -half), l.displayRadius,
                      l.displayRadius);
    if (l.firstFigure.isEmpty())
        return;

    const char* figures[] = {"bc", "abged", "abgcd"}; // 1 2 3
    p.setPen(Qt::NoPen);
    p.setBrush(kLcdInk);
    for (int i = 0; i < 3; ++i)
        DrawFigure(p, l.firstFigure.translated(i * l.figureStep, 0), l.figureStroke, figures[i]);
}

void DrawKeys(QPainter& p, const Layout& l)
{
    const double keyW = (l.keys.width() - (l.keyColumns - 1) * l.keyGap) / l.keyColumns;
    const double keyH = (l.keys.height() - (l.keyRows - 1) * l.keyGap) / l.keyRows;
    const double shade = l.keyShade;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < l.keyRows; ++r) {
        for (int c = 0; c < l.keyColumns; ++c) {
            // The last column holds the operations, in orange.
            const bool operation = c == l.keyColumns - 1;
            const QRectF key(l.keys.left() + c * (keyW + l.keyGap),
                             l.keys.top() + r * (keyH + l.keyGap), keyW, keyH);
            const QColor face = operation ? kOperator : kKey;
            const QColor side = operation ? kOperatorShade : kKeyShade;
            // Rounded keys are painted twice: the full key in the shade colour, then a shorter
            // face on top that leaves the lower edge showing.
            if (l.keyRadius > 0) {
                p.setBrush(side);
                p.drawRoundedRect(key, l.keyRadius, l.keyRadius);
                p.setBrush(face);
                p.drawRoundedRect(key.adjusted(0, 0, 0, -shade), l.keyRadius, l.keyRadius);
            } else if (keyH >= 3) {
                // At 48 a key is (13 - 4) / 3 = 3 high, giving 2 rows of face and 1 of shade. Keys
                // only 2 high, as at 16 and 24, stay flat.
                p.fillRect(key.adjusted(0, 0, 0, -shade), face);
                p.fillRect(QRectF(key.left(), key.bottom() - shade, key.width(), shade), side);
            } else {
                p.fillRect(key, face);
            }
        }
    }
}

} // namespace

// The size selects the layout and the scale only multiplies its pixels: size 16 at scale 2 gives a
// 32 pixel image of the 16 layout, not the layout for 32.
QImage DrawIcon(int size, double scale)
{
    const Layout l = LayoutFor(size);
    QImage image(ScaledSize({size, size}, scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBody(p, l);
    DrawDisplay(p, l);
    DrawKeys(p, l);
    DrawPaper(p, l);
    // Painting has to be finished before the image is read for conversion, and the painter would
    // otherwise stay active until the function returns.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace movira::art
