// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <stdexcept>

namespace movira::art {

namespace {

// Writes pictures as JPEG, BMP and PNG files, and reads single facts back from finished files.
// JPEG and PNG go through Qt's image writer, while a bitmap is assembled in memory and written in
// one call. The writers throw std::runtime_error with the path in the message. The readers load
// the whole file and answer 0 or false if it cannot be opened, so to their callers a missing file
// looks like one of the wrong format.
[[noreturn]] void Fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void Put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

void WriteProgressiveJpeg(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    writer.setOptimizedWrite(true);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        Fail(path + ": " + writer.errorString());
}

void WriteBmp(const QImage& image, const QString& path, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        Fail(path + ": only 24 and 32 bits per pixel are written");
    const int width = image.width();
    const int height = image.height();
    const int bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to a multiple of four bytes: 17 pixels at 24 bits take 51, stored as 52.
    const int stride = (width * bytesPerPixel + 3) / 4 * 4;
    const quint32 headersSize = 14 + 40;
    const quint32 pixelsSize = quint32(stride) * quint32(height);
    const quint32 pixelsPerMetre = 3780; // 96 dots per inch

    QByteArray out;
    out.reserve(int(headersSize + pixelsSize));
    out.append("BM", 2);
    Put32(out, headersSize + pixelsSize);
    Put32(out, 0);
    // The pixels start right after the 14-byte file header and the 40-byte bitmap header, at byte
    // 54.
    Put32(out, headersSize);
    Put32(out, 40);
    Put32(out, quint32(width));
    Put32(out, quint32(height)); // positive: rows stored bottom-up
    Put16(out, 1);
    Put16(out, quint16(bitsPerPixel));
    Put32(out, 0); // BI_RGB
    Put32(out, pixelsSize);
    Put32(out, pixelsPerMetre);
    Put32(out, pixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);

    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const qsizetype rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            if (bytesPerPixel == 4)
                out.append(char(0xFF)); // opaque, for readers that take the fourth byte as alpha
        }
        out.append(QByteArray(stride - (out.size() - rowStart), '\0'));
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        Fail(path + ": " + file.errorString());
}

void WritePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        Fail(path + ": " + writer.errorString());
}

int BmpBitsPerPixel(const QString& path)
{
    const QByteArray data = ReadAll(path);
    // The depth lies 14 bytes into the bitmap header, itself behind 14 bytes of file header, so at
    // byte 28. It is two bytes long, and the minimum of 30 keeps that read inside the data.
    if (data.size() < 30 || !data.startsWith("BM"))
        return 0;
    return qFromLittleEndian<quint16>(data.constData() + 28);
}

bool IsProgressiveJpeg(const QString& path)
{
    const QByteArray data = ReadAll(path);
    if (!data.startsWith("\xFF\xD8"))
        return false;
    // Walk the marker segments up to the first frame header.
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (uchar(data[at]) != 0xFF)
            return false;
        const uchar marker = uchar(data[at + 1]);
        if (marker == 0xC2)
            return true;
        // C4, C8 and CC fall within the range of frame markers but do not start a frame, so the
        // walk steps over them.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return false; // some other frame type
        // The big-endian length counts its own two bytes but not the marker's, hence the extra 2:
        // a segment at 2 with length 16 leads to 20. Each step moves at least 2 forward, so the
        // loop ends.
        at += 2 + qFromBigEndian<quint16>(data.constData() + at + 2);
    }
    return false;
}

} // namespace movira::art
