// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows icon file (.ico) that the program's executable and its
// shortcuts show: writing one from the drawn icons, and reading one back field
// by field so that the tool can check what it wrote. Every image is stored as
// a classic bitmap with its AND mask, never as PNG, which old shells and the
// resource compilers fed by windres handle less well at small sizes.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace movira::art {

// One image of the file: the drawing and the depth it is stored at. At 32 bits
// the drawing's alpha is kept as it is; at 24 bits only its silhouette is, in
// the mask.
struct IconPicture {
    QImage image;
    int bitsPerPixel;
};

// Alpha below half marks a pixel as transparent in the AND mask of either
// depth, so that a shell that falls back on the mask cuts the same outline
// from the 32-bit image as from the 24-bit one.
inline constexpr int kIconMaskAlpha = 128;

// The whole file, its directory entries in the order of pictures. Throws
// std::runtime_error for a depth other than 24 or 32 or a side above 256.
QByteArray EncodeIcon(const std::vector<IconPicture>& pictures);
void WriteIcon(const std::vector<IconPicture>& pictures, const QString& path);

// An ICONDIRENTRY as stored: a width or height of 0 means 256.
struct IconEntry {
    int width;
    int height;
    int colourCount;
    int reserved;
    int planes;
    int bitCount;
    quint32 bytesInRes;
    quint32 imageOffset;
};

// The BITMAPINFOHEADER at the start of an image, as stored.
struct IconBitmapHeader {
    quint32 size;
    qint32 width;
    qint32 height; // the colour bitmap's and the mask's heights together
    int planes;
    int bitCount;
    quint32 compression;
    quint32 sizeImage;
    qint32 xPelsPerMeter;
    qint32 yPelsPerMeter;
    quint32 clrUsed;
    quint32 clrImportant;
};

// One image as read back: the colour bitmap (Format_ARGB32, alpha 255 at
// 24 bits) and the mask (true where the screen shows through), top row first.
// Both stay empty when the header is not one this file's writer produces.
struct StoredIconImage {
    IconEntry entry;
    IconBitmapHeader header;
    QImage colour;
    std::vector<bool> transparent; // row by row, header.width to a row

    bool Transparent(int x, int y) const { return transparent[size_t(y) * colour.width() + x]; }
};

struct StoredIcon {
    int reserved;
    int type; // 1 for an icon, 2 for a cursor
    qint64 fileSize;
    std::vector<StoredIconImage> images;
};

// Throws std::runtime_error when the file cannot be read, is cut short or an
// image lies outside it.
StoredIcon ReadIcon(const QString& path);

// The bytes of one image after its header: the colour bitmap's rows and the
// mask's rows, each padded to four bytes.
quint32 IconPixelBytes(int width, int height, int bitsPerPixel);

} // namespace movira::art
