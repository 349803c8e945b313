// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconFile.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace movira::art {

namespace {

// Builds a complete .ico file in memory from drawn pictures, and parses one back into plain
// structs. When writing, each picture is encoded first, because the directory at the front needs
// the finished byte counts to work out its offsets; the images then follow in directory order.
// Reading goes through a bounds-checked reader over the whole file's bytes and keeps unexpected
// field values for the caller to judge. Both directions share the same row-size arithmetic, and
// failures are thrown as std::runtime_error.
constexpr int kDirectoryHeaderBytes = 6;
constexpr int kDirectoryEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;

[[noreturn]] void Fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Rounds a row up to whole 32-bit words, as bitmap rows require. At 24 bits, 17 pixels are 408
// bits: (408 + 31) / 32 = 13 words, so 52 bytes, the last one padding.
int RowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void Put8(QByteArray& out, int v)
{
    out.append(char(quint8(v)));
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

bool Masked(QRgb pixel)
{
    return qAlpha(pixel) < kIconMaskAlpha;
}

// The header, the colour rows and the mask rows of one image, bottom row
// first as bitmaps are stored.
QByteArray EncodeImage(const IconPicture& picture)
{
    // The loops below read scan lines as QRgb, which needs 32-bit pixels with straight alpha
    // whatever format the drawing came in.
    const QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int bits = picture.bitsPerPixel;

    QByteArray out;
    Put32(out, kBitmapHeaderBytes);
    Put32(out, quint32(width));
    Put32(out, quint32(2 * height)); // the colour rows, then as many mask rows
    Put16(out, 1);
    Put16(out, quint16(bits));
    Put32(out, 0); // BI_RGB
    // Counts the mask rows as well as the colour rows, so this plus the 40 header bytes is the
    // length of the whole image.
    Put32(out, IconPixelBytes(width, height, bits));
    Put32(out, 0); // an icon is drawn at the size asked for, never at a resolution
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    const int colourRow = RowBytes(width, bits);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const qsizetype rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            // Where the mask lets the screen through, Windows XORs the colour
            // onto it at 24 bits, so the colour there must be black.
            const QRgb c = bits == 24 && Masked(line[x]) ? qRgba(0, 0, 0, 0) : line[x];
            Put8(out, qBlue(c));
            Put8(out, qGreen(c));
            Put8(out, qRed(c));
            if (bits == 32)
                Put8(out, qAlpha(c)); // straight alpha, as Windows reads it
        }
        // Zeros fill the row up to its four-byte boundary; at 32 bits there is nothing to fill.
        out.append(QByteArray(colourRow - (out.size() - rowStart), '\0'));
    }

    const int maskRow = RowBytes(width, 1);
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(maskRow, '\0');
        // The leftmost pixel is the top bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. A
        // set bit means transparent.
        for (int x = 0; x < width; ++x)
            if (Masked(line[x]))
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// Little-endian access to the file at absolute offsets, each read checked against the end of the
// data. It holds references to the bytes and the path, so both must outlive it.
class Reader {
public:
    Reader(const QByteArray& data, const QString& path) : m_data(data), m_path(path) { }

    quint8 U8(qint64 at) const { return quint8(m_data[Checked(at, 1)]); }
    quint16 U16(qint64 at) const
    {
        return qFromLittleEndian<quint16>(m_data.constData() + Checked(at, 2));
    }
    quint32 U32(qint64 at) const
    {
        return qFromLittleEndian<quint32>(m_data.constData() + Checked(at, 4));
    }
    qint32 S32(qint64 at) const { return qint32(U32(at)); }
    // Returns the offset unchanged so that the check can sit inside an address expression. The sum
    // is done in 64 bits, so an entry's 32-bit offset and length cannot wrap round and slip past
    // the comparison.
    qint64 Checked(qint64 at, qint64 length) const
    {
        if (at < 0 || length < 0 || at + length > m_data.size())
            Fail(m_path + QStringLiteral(": cut short at byte %1").arg(at));
        return at;
    }

private:
    const QByteArray& m_data;
    const QString& m_path;
};

IconEntry ReadEntry(const Reader& in, qint64 at)
{
    IconEntry e;
    // A stored 0 becomes 256 here, so users of the entry need no special case for it.
    e.width = in.U8(at) == 0 ? 256 : in.U8(at);
    e.height = in.U8(at + 1) == 0 ? 256 : in.U8(at + 1);
    e.colourCount = in.U8(at + 2);
    e.reserved = in.U8(at + 3);
    e.planes = in.U16(at + 4);
    e.bitCount = in.U16(at + 6);
    e.bytesInRes = in.U32(at + 8);
    e.imageOffset = in.U32(at + 12);
    return e;
}

// Takes the fields without judging them; ReadPixels decides whether it can use them. The height is
// signed because a bitmap may give a negative one for rows stored top-down.
IconBitmapHeader ReadHeader(const Reader& in, qint64 at)
{
    IconBitmapHeader h;
    h.size = in.U32(at);
    h.width = in.S32(at + 4);
    h.height = in.S32(at + 8);
    h.planes = in.U16(at + 12);
    h.bitCount = in.U16(at + 14);
    h.compression = in.U32(at + 16);
    h.sizeImage = in.U32(at + 20);
    h.xPelsPerMeter = in.S32(at + 24);
    h.yPelsPerMeter = in.S32(at + 28);
    h.clrUsed = in.U32(at + 32);
    h.clrImportant = in.U32(at + 36);
    return h;
}

// The pixels as the header describes them, read on their own rather than
// through the entry, so that a disagreement between the two shows up in the
// checks instead of being papered over here.
void ReadPixels(const Reader& in, qint64 at, StoredIconImage& image)
{
    const IconBitmapHeader& h = image.header;
    // Returning here is not an error: the header is still handed back for the caller to compare.
    // The height covers colour and mask, so it must be even and may reach 512. Bounding both sides
    // first also keeps the size arithmetic below within int.
    if (h.size != kBitmapHeaderBytes || h.compression != 0 || (h.bitCount != 24 && h.bitCount != 32)
        || h.width <= 0 || h.width > 256 || h.height <= 0 || h.height % 2 != 0
        || h.height / 2 > 256)
        return;
    const int width = h.width;
    const int height = h.height / 2;
    const int bytesPerPixel = h.bitCount / 8;
    const qint64 colourStart = at + h.size;
    const qint64 maskStart = colourStart + qint64(RowBytes(width, h.bitCount)) * height;
    // Checks colour and mask rows as one span before allocating, so a truncated file fails here
    // and not halfway through the pixels.
    in.Checked(colourStart, IconPixelBytes(width, height, h.bitCount));

    image.colour = QImage(width, height, QImage::Format_ARGB32);
    image.transparent.assign(size_t(width) * height, false);
    for (int y = 0; y < height; ++y) {
        // Turns the bottom-up file order round: with a height of 48, the top row y = 0 is stored
        // row 47.
        const int stored = height - 1 - y;
        auto* line = reinterpret_cast<QRgb*>(image.colour.scanLine(y));
        const qint64 colourRow = colourStart + qint64(stored) * RowBytes(width, h.bitCount);
        const qint64 maskRow = maskStart + qint64(stored) * RowBytes(width, 1);
        for (int x = 0; x < width; ++x) {
            const qint64 p = colourRow + qint64(x) * bytesPerPixel;
            const int alpha = bytesPerPixel == 4 ? in.U8(p + 3) : 255;
            line[x] = qRgba(in.U8(p + 2), in.U8(p + 1), in.U8(p), alpha);
            // Mirrors the writer's bit order: x = 10 takes byte 1 and shifts it right by 5, which
            // brings that pixel's bit to the bottom.
            image.transparent[size_t(y) * width + x] = (in.U8(maskRow + x / 8) >> (7 - x % 8)) & 1;
        }
    }
}

} // namespace

// For 24 x 24 at 24 bits this is (72 + 4) * 24 = 1824 bytes.
quint32 IconPixelBytes(int width, int height, int bitsPerPixel)
{
    return quint32(RowBytes(width, bitsPerPixel) + RowBytes(width, 1)) * quint32(height);
}

// An empty list is accepted and gives just the six header bytes.
QByteArray EncodeIcon(const std::vector<IconPicture>& pictures)
{
    std::vector<QByteArray> images;
    for (const IconPicture& p : pictures) {
        if (p.bitsPerPixel != 24 && p.bitsPerPixel != 32)
            Fail(QStringLiteral("icon: only 24 and 32 bits per pixel are written"));
        // The directory has one byte for each side, which is why 256 is the limit.
        if (p.image.isNull() || p.image.width() > 256 || p.image.height() > 256)
            Fail(QStringLiteral("icon: an image must have sides of 1 to 256 pixels"));
        images.push_back(EncodeImage(p));
    }

    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // an icon, not a cursor
    Put16(out, quint16(pictures.size()));
    // Offsets count from the start of the file. With six pictures the first image lies at 6 + 16 *
    // 6 = 102; if it is 48 x 48 at 32 bits it takes 40 + 9600 bytes, so the second starts at 9742.
    quint32 offset = kDirectoryHeaderBytes + kDirectoryEntryBytes * quint32(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& image = pictures[i].image;
        Put8(out, image.width() % 256); // 256 is stored as 0
        Put8(out, image.height() % 256);
        Put8(out, 0); // no palette
        Put8(out, 0);
        Put16(out, 1);
        Put16(out, quint16(pictures[i].bitsPerPixel));
        Put32(out, quint32(images[i].size()));
        Put32(out, offset);
        offset += quint32(images[i].size());
    }
    // This must keep the order of the entries, since the offsets were summed in that order.
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

void WriteIcon(const std::vector<IconPicture>& pictures, const QString& path)
{
    // Encoding comes before opening, because opening truncates: a rejected picture then leaves an
    // existing file untouched.
    const QByteArray data = EncodeIcon(pictures);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        Fail(path + ": " + file.errorString());
}

StoredIcon ReadIcon(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path + ": " + file.errorString());
    const QByteArray data = file.readAll();
    const Reader in(data, path);

    StoredIcon icon;
    icon.reserved = in.U16(0);
    icon.type = in.U16(2);
    icon.fileSize = data.size();
    const int count = in.U16(4);
    for (int i = 0; i < count; ++i) {
        StoredIconImage image;
        image.entry = ReadEntry(in, kDirectoryHeaderBytes + qint64(i) * kDirectoryEntryBytes);
        // Tests the span the entry claims, so an image reaching past the end of the file throws
        // even if its header is one ReadPixels would skip.
        in.Checked(image.entry.imageOffset, image.entry.bytesInRes);
        image.header = ReadHeader(in, image.entry.imageOffset);
        ReadPixels(in, image.entry.imageOffset, image);
        icon.images.push_back(std::move(image));
    }
    return icon;
}

} // namespace movira::art
