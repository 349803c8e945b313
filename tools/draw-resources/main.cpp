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
            for (int size : kWindowIconSizes)
                WritePng(DrawIcon(size, s.factor),
                         out.filePath(QStringLiteral("icon-%1%2.png").arg(size).arg(suffix)));
        }
        WritePng(DrawIcon(256), out.filePath(QStringLiteral("icon-256.png")));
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
        }
    }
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
