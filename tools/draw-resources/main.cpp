// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures and icon and writes them into resources/, then
// reads every file back and checks what the program relies on: sizes, bit
// depths, the progressive JPEG scan, the magenta background of the marks and
// the blank areas of the About picture under the page's own labels.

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

void CheckMark(Problems& problems, const QString& path, QSize size, int bits)
{
    const QImage back(path);
    problems.Check(back.size() == size, path + ": wrong size");
    problems.Check(movira::art::BmpBitsPerPixel(path) == bits, path + ": wrong bit depth");
    problems.Check(HasCleanKey(back), path + ": background not clean magenta");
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
    auto at = [&out](const char* name) { return out.filePath(QString::fromLatin1(name)); };

    try {
        WriteProgressiveJpeg(DrawBanner(), at("banner.jpg"));
        WriteProgressiveJpeg(DrawAboutPicture(), at("about.jpg"));
        WriteBmp(DrawCrossMark({24, 24}), at("bad.bmp"), 24);
        WriteBmp(DrawTickMark({24, 24}), at("good.bmp"), 24);
        WriteBmp(DrawTickMark({16, 16}), at("legend-tick.bmp"), 24);
        WriteBmp(DrawCrossMark({17, 16}), at("legend-cross.bmp"), 32);
        for (int size : {16, 24, 48, 256})
            WritePng(DrawIcon(size), out.filePath(QStringLiteral("icon-%1.png").arg(size)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    Problems problems;
    for (const char* name : {"banner.jpg", "about.jpg"})
        problems.Check(IsProgressiveJpeg(at(name)), at(name) + ": not a progressive JPEG");
    problems.Check(QImage(at("banner.jpg")).size() == QSize(469, 42), "banner.jpg: wrong size");
    const QImage about(at("about.jpg"));
    problems.Check(about.size() == QSize(414, 328), "about.jpg: wrong size");
    problems.Check(IsBlank(about, kAboutVersionArea), "about.jpg: version area not blank");
    problems.Check(IsBlank(about, kAboutLinkArea), "about.jpg: link area not blank");
    CheckMark(problems, at("bad.bmp"), {24, 24}, 24);
    CheckMark(problems, at("good.bmp"), {24, 24}, 24);
    CheckMark(problems, at("legend-tick.bmp"), {16, 16}, 24);
    CheckMark(problems, at("legend-cross.bmp"), {17, 16}, 32);
    for (int size : {16, 24, 48, 256}) {
        const QString path = out.filePath(QStringLiteral("icon-%1.png").arg(size));
        const QImage icon(path);
        problems.Check(icon.size() == QSize(size, size) && icon.hasAlphaChannel(), path + ": wrong size or no alpha");
    }

    // The hand-written SVG must stay the same design as the 256 icon.
    const QString svg = QDir(QStringLiteral(MOVIRA_RESOURCES_DIR)).filePath(QStringLiteral("movira.svg"));
    if (QImageReader::supportedImageFormats().contains("svg")) {
        QImageReader reader(svg);
        reader.setScaledSize(QSize(256, 256));
        const QImage rendered = reader.read();
        const QImage drawn(out.filePath(QStringLiteral("icon-256.png")));
        problems.Check(!rendered.isNull(), svg + QStringLiteral(": cannot be read"));
        if (!rendered.isNull()) {
            const int differing = DifferingPixels(rendered, drawn);
            std::printf("movira.svg against icon-256.png: %d of %d pixels differ\n", differing, 256 * 256);
            problems.Check(differing < 256 * 256 / 100, svg + QStringLiteral(": no longer matches icon-256.png"));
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
