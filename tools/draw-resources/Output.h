// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing the pictures in the formats the program loads, and reading back the
// facts about them that matter to the page: bit depth, progressive scan.

#include <QImage>
#include <QString>

namespace movira::art {

// Progressive JPEG, quality 90. Throws std::runtime_error on failure.
void WriteProgressiveJpeg(const QImage& image, const QString& path);

// Uncompressed Windows bitmap (40-byte header, no palette) of 24 or 32 bits per
// pixel. Qt's own writer saves every image as 24 bits, so this one is ours.
void WriteBmp(const QImage& image, const QString& path, int bitsPerPixel);

void WritePng(const QImage& image, const QString& path);

// Bits per pixel from a bitmap file's header; 0 when it is no bitmap.
int BmpBitsPerPixel(const QString& path);

// True when the file's frame header is the progressive one (SOF2).
bool IsProgressiveJpeg(const QString& path);

} // namespace movira::art
