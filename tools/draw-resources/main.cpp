// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures and icon and writes them into resources/, then
// reads every file back and checks what the program relies on: sizes, bit
// depths, the progressive JPEG scan, the magenta background of the marks and
// the blank areas of the About picture under the page's own labels, and that
// the Windows icon holds the window icon's own drawings.

#include "IconFile.h"
#include "Output.h"
#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <vector>

namespace {

using namespace movira::art;

struct Problems {
    QStringList list;
    void Check(bool ok, const QString& what)
    {
        if (!ok)
            list << what;
    }
};

// Every pixel of the area is white, allowing for the JPEG's slight ripple.
bool IsBlank(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) < 248 || qGreen(c) < 248 || qBlue(c) < 248)
                return false;
        }
    return true;
}

// The mark stands on pure magenta with a hard edge: every pixel is either
// exactly magenta or plainly not magenta-tinted. A blend of the mark's colour
// with magenta would carry more blue than the mark's own colours (reds and
// greens with little blue) have.
bool HasCleanKey(const QImage& image)
{
    const QRgb key = qRgb(255, 0, 255);
    if ((image.pixel(0, image.height() - 1) & 0xFFFFFF) != (key & 0xFFFFFF))
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            if (c != (key & 0xFFFFFF) && qBlue(c) > 110)
                return false;
        }
    return true;
}

// Pixels where two pictures, each laid on grey, differ by more than an
// antialiased edge would.
int DifferingPixels(const QImage& a, const QImage& b)
{
    auto onGrey = [](const QImage& image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(QColor(128, 128, 128));
        QPainter p(&out);
        p.drawImage(0, 0, image);
        return out;
    };
    const QImage x = onGrey(a);
    const QImage y = onGrey(b);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > 48)
                ++count;
        }
    return count;
}

// The scaled copies beside each picture, for desktops scaled to 150 % and
// 200 %: "banner@1.5x.jpg" is the banner drawn at scale 1.5.
struct Scale {
    double factor;
    const char* suffix;
};
constexpr Scale kScales[] = {{1, ""}, {1.5, "@1.5x"}, {2, "@2x"}};

// One picture of the program: its name and extension, its size at scale 1.
struct Mark {
    const char* name;
    QSize size;
    int bits;
    bool cross;
};
constexpr Mark kMarks[] = {{"bad", {24, 24}, 24, true},
                           {"good", {24, 24}, 24, false},
                           {"legend-tick", {16, 16}, 24, false},
                           {"legend-cross", {17, 16}, 32, true}};
constexpr int kWindowIconSizes[] = {16, 24, 48};

// The Windows icon's images, largest first: a reader that simply takes the
// first image (QImage itself does, given an .ico) then gets the sharpest one,
// while Windows picks the closest size and depth whatever the order. Within a
// size the 32-bit image comes first, as only a display of fewer colours asks
// for the 24-bit one.
struct IcoImage {
    int size;
    int bits;
};
constexpr IcoImage kIcoImages[] = {{48, 32}, {48, 24}, {24, 32}, {24, 24}, {16, 32}, {16, 24}};

void CheckMark(Problems& problems, const QString& path, QSize size, int bits)
{
    const QImage back(path);
    problems.Check(back.size() == size, path + ": wrong size");
    problems.Check(movira::art::BmpBitsPerPixel(path) == bits, path + ": wrong bit depth");
    problems.Check(HasCleanKey(back), path + ": background not clean magenta");
}

bool MaskedInDrawing(QRgb pixel)
{
    return qAlpha(pixel) < kIconMaskAlpha;
}

// One image of the Windows icon against the drawing it was made from. At
// 32 bits every pixel must be the drawing's, alpha included; at 24 bits the
// drawing's colour where it is opaque and black where the mask lets the screen
// through, since Windows XORs the colour there. The mask of either depth marks
// exactly the drawing's pixels of alpha below half.
void CheckIcoImage(Problems& problems, const QString& what, const StoredIconImage& stored,
                   const QImage& drawing, int bits)
{
    if (stored.colour.isNull() || stored.colour.size() != drawing.size()) {
        problems.Check(false, what + ": pixels not readable at the drawing's size");
        return;
    }
    int wrongColour = 0;
    int wrongMask = 0;
    int masked = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb want = drawing.pixel(x, y);
            const QRgb got = stored.colour.pixel(x, y);
            const bool transparent = MaskedInDrawing(want);
            masked += stored.Transparent(x, y);
            wrongMask += stored.Transparent(x, y) != transparent;
            if (bits == 32)
                wrongColour += got != want;
            else
                wrongColour += (got & 0xFFFFFF) != (transparent ? 0 : want & 0xFFFFFF);
        }
    std::printf("%s: %d pixels masked, %d colours and %d mask bits differ from the drawing\n",
                qPrintable(what), masked, wrongColour, wrongMask);
    problems.Check(wrongColour == 0, what + ": colours differ from the drawing");
    problems.Check(wrongMask == 0, what + ": mask differs from the drawing's alpha");
}

// What Qt's own ico reader, written apart from ours, makes of the file: each
// image in directory order, the 32-bit ones as drawn. Of the 24-bit ones Qt
// takes the colour bitmap alone: its reader leaves the AND mask of a 16, 24 or
// 32-bit image unread (seen with Qt 6.4), so their masked pixels come out
// black and opaque. A reader that honours the mask makes them transparent
// instead; either way all of them alike, or the mask was misread.
void CheckIcoWithQt(Problems& problems, const QString& path, const std::map<int, QImage>& drawings)
{
    QImageReader reader(path, "ico");
    const int count = reader.imageCount();
    problems.Check(count == int(std::size(kIcoImages)),
                   path + QStringLiteral(": Qt reads %1 images").arg(count));
    for (int i = 0; i < count && i < int(std::size(kIcoImages)); ++i) {
        const IcoImage& want = kIcoImages[i];
        const QString what = path + QStringLiteral(" (Qt) image %1").arg(i);
        problems.Check(reader.jumpToImage(i), what + ": cannot be reached");
        // Qt hands the pixels over premultiplied; the drawing is compared the
        // same way, so that no rounding of faint pixels tells the two apart.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage& drawing = drawings.at(want.size);
        if (read.size() != drawing.size()) {
            problems.Check(false, what + ": wrong size or unreadable");
            continue;
        }
        const QImage premultiplied = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int differing = 0;
        int masked = 0;
        int maskedTransparent = 0;
        for (int y = 0; y < drawing.height(); ++y) {
            const auto* got = reinterpret_cast<const QRgb*>(read.constScanLine(y));
            const auto* drawn = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
            for (int x = 0; x < drawing.width(); ++x) {
                if (want.bits == 32) {
                    differing += got[x] != drawn[x];
                } else if (MaskedInDrawing(drawing.pixel(x, y))) {
                    ++masked;
                    maskedTransparent += got[x] == 0;
                    differing += got[x] != 0 && got[x] != qRgb(0, 0, 0);
                } else {
                    differing += got[x] != (drawing.pixel(x, y) | 0xFF000000);
                }
            }
        }
        std::printf("%s, %d x %d: %d pixels differ from the drawing", qPrintable(what),
                    read.width(), read.height(), differing);
        if (want.bits == 24)
            std::printf(", %d of %d masked pixels transparent", maskedTransparent, masked);
        std::printf("\n");
        problems.Check(differing == 0, what + ": differs from the drawing");
        problems.Check(maskedTransparent == 0 || maskedTransparent == masked,
                       what + ": the mask read for some masked pixels only");
    }
}

// The Windows icon read back field by field: six images of the sizes and
// depths above, every header agreeing with its directory entry, the images one
// after another from the end of the directory to the end of the file, and
// the pixels those of the drawings.
void CheckIco(Problems& problems, const QString& path, const std::map<int, QImage>& drawings)
{
    StoredIcon icon;
    try {
        icon = ReadIcon(path);
    } catch (const std::exception& e) {
        problems.Check(false, QString::fromLocal8Bit(e.what()));
        return;
    }
    problems.Check(icon.reserved == 0 && icon.type == 1, path + ": not an icon file");
    problems.Check(icon.images.size() == std::size(kIcoImages),
                   path + QStringLiteral(": %1 images").arg(icon.images.size()));
    std::printf("%s: %lld bytes, %zu images\n", qPrintable(path), icon.fileSize,
                icon.images.size());
    qint64 next = 6 + 16 * qint64(icon.images.size());
    for (size_t i = 0; i < icon.images.size() && i < std::size(kIcoImages); ++i) {
        const IcoImage& want = kIcoImages[i];
        const StoredIconImage& image = icon.images[i];
        const IconEntry& e = image.entry;
        const IconBitmapHeader& h = image.header;
        const QString what = path + QStringLiteral(" image %1").arg(i);
        std::printf("%s: %d x %d, %d bpp, %u bytes at %u\n", qPrintable(what), e.width, e.height,
                    e.bitCount, e.bytesInRes, e.imageOffset);
        problems.Check(e.width == want.size && e.height == want.size && e.bitCount == want.bits,
                       what + ": wrong size or depth in the directory");
        problems.Check(e.planes == 1 && e.colourCount == 0 && e.reserved == 0,
                       what + ": planes, colour count or reserved byte wrong in the directory");
        problems.Check(e.imageOffset == next, what + ": not right after the one before");
        next = qint64(e.imageOffset) + e.bytesInRes;
        const quint32 pixelBytes = IconPixelBytes(e.width, e.height, e.bitCount);
        problems.Check(h.size == 40 && h.width == e.width && h.height == 2 * e.height
                           && h.planes == 1 && h.bitCount == e.bitCount,
                       what + ": header disagrees with the directory");
        problems.Check(h.compression == 0 && h.clrUsed == 0 && h.clrImportant == 0,
                       what + ": not an uncompressed bitmap without palette");
        problems.Check(h.sizeImage == pixelBytes && e.bytesInRes == h.size + pixelBytes,
                       what + ": byte counts disagree with the size and depth");
        CheckIcoImage(problems, what, image, drawings.at(want.size), want.bits);
    }
    problems.Check(next == icon.fileSize, path + ": images do not end where the file ends");

    if (QImageReader::supportedImageFormats().contains("ico"))
        CheckIcoWithQt(problems, path, drawings);
    else
        std::printf("no ico image plugin: %s not read with Qt\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir out(args.size() > 1 ? args.at(1) : QStringLiteral(MOVIRA_RESOURCES_DIR));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    std::map<int, QImage> windowIcons; // at scale 1, for the Windows icon
    try {
        for (const Scale& s : kScales) {
            const QString suffix = QString::fromLatin1(s.suffix);
            WriteProgressiveJpeg(DrawBanner(s.factor),
                                 out.filePath(QStringLiteral("banner%1.jpg").arg(suffix)));
            WriteProgressiveJpeg(DrawAboutPicture(s.factor),
                                 out.filePath(QStringLiteral("about%1.jpg").arg(suffix)));
            for (const Mark& m : kMarks) {
                const QImage mark =
                    m.cross ? DrawCrossMark(m.size, s.factor) : DrawTickMark(m.size, s.factor);
                WriteBmp(
                    mark,
                    out.filePath(QStringLiteral("%1%2.bmp").arg(QLatin1String(m.name), suffix)),
                    m.bits);
            }
            for (int size : kWindowIconSizes) {
                const QImage icon = DrawIcon(size, s.factor);
                WritePng(icon, out.filePath(QStringLiteral("icon-%1%2.png").arg(size).arg(suffix)));
                if (s.factor == 1)
                    windowIcons[size] = icon;
            }
        }
        WritePng(DrawIcon(256), out.filePath(QStringLiteral("icon-256.png")));
        std::vector<IconPicture> ico;
        for (const IcoImage& i : kIcoImages)
            ico.push_back({windowIcons.at(i.size), i.bits});
        WriteIcon(ico, out.filePath(QStringLiteral("movira.ico")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    Problems problems;
    for (const Scale& s : kScales) {
        const QString suffix = QString::fromLatin1(s.suffix);
        const QString banner = out.filePath(QStringLiteral("banner%1.jpg").arg(suffix));
        const QString aboutPath = out.filePath(QStringLiteral("about%1.jpg").arg(suffix));
        for (const QString& path : {banner, aboutPath})
            problems.Check(IsProgressiveJpeg(path), path + ": not a progressive JPEG");
        problems.Check(QImage(banner).size() == ScaledSize({469, 42}, s.factor),
                       banner + ": wrong size");
        const QImage about(aboutPath);
        problems.Check(about.size() == ScaledSize({414, 328}, s.factor),
                       aboutPath + ": wrong size");
        const auto scaled = [&s](const QRect& r) {
            return QRect(QPoint(qRound(r.left() * s.factor), qRound(r.top() * s.factor)),
                         ScaledSize(r.size(), s.factor));
        };
        problems.Check(IsBlank(about, scaled(kAboutVersionArea)),
                       aboutPath + ": version area not blank");
        problems.Check(IsBlank(about, scaled(kAboutLinkArea)), aboutPath + ": link area not blank");
        for (const Mark& m : kMarks)
            CheckMark(problems,
                      out.filePath(QStringLiteral("%1%2.bmp").arg(QLatin1String(m.name), suffix)),
                      ScaledSize(m.size, s.factor), m.bits);
        for (int size : kWindowIconSizes) {
            const QString path =
                out.filePath(QStringLiteral("icon-%1%2.png").arg(size).arg(suffix));
            const QImage icon(path);
            problems.Check(icon.size() == ScaledSize({size, size}, s.factor)
                               && icon.hasAlphaChannel(),
                           path + ": wrong size or no alpha");
            // The Windows icon is checked against these drawings, so they must
            // be what the PNGs hold.
            if (s.factor == 1)
                problems.Check(icon.convertToFormat(QImage::Format_ARGB32) == windowIcons.at(size),
                               path + ": not the drawing the Windows icon holds");
        }
    }
    CheckIco(problems, out.filePath(QStringLiteral("movira.ico")), windowIcons);
    {
        const QString path = out.filePath(QStringLiteral("icon-256.png"));
        const QImage icon(path);
        problems.Check(icon.size() == QSize(256, 256) && icon.hasAlphaChannel(),
                       path + ": wrong size or no alpha");
    }

    // The hand-written SVG must stay the same design as the 256 icon.
    const QString svg =
        QDir(QStringLiteral(MOVIRA_RESOURCES_DIR)).filePath(QStringLiteral("movira.svg"));
    if (QImageReader::supportedImageFormats().contains("svg")) {
        QImageReader reader(svg);
        reader.setScaledSize(QSize(256, 256));
        const QImage rendered = reader.read();
        const QImage drawn(out.filePath(QStringLiteral("icon-256.png")));
        problems.Check(!rendered.isNull(), svg + QStringLiteral(": cannot be read"));
        if (!rendered.isNull()) {
            const int differing = DifferingPixels(rendered, drawn);
            std::printf("movira.svg against icon-256.png: %d of %d pixels differ\n", differing,
                        256 * 256);
            problems.Check(differing < 256 * 256 / 100,
                           svg + QStringLiteral(": no longer matches icon-256.png"));
        }
    } else {
        std::printf("no SVG image plugin: movira.svg not compared with icon-256.png\n");
    }

    for (const QString& p : problems.list)
        std::fprintf(stderr, "%s\n", qPrintable(p));
    if (!problems.list.isEmpty())
        return 1;
    std::printf("wrote and checked the pictures in %s\n", qPrintable(out.absolutePath()));
    return 0;
}
