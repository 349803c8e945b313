// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture on a page. A transparent picture hides every pixel of the colour
// of its bottom-left pixel (magenta in our bitmaps), so only the mark shows.

#include <QImage>
#include <QWidget>

namespace movira {

class TPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPicture(QWidget* parent = nullptr);

    // Loads the picture; an empty image clears it.
    void SetPicture(const QImage& image);
    const QImage& Picture() const { return image_; }

    // Centred in the box instead of at its top-left corner.
    void SetCenter(bool center);
    bool Center() const { return center_; }

    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }

    // Box fitted to the picture.
    void SizeToPicture();

    // Where the picture lies within the box.
    QRect PictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();

    QImage image_;
    QImage shown_;
    bool center_ = false;
    bool transparent_ = false;
};

// Reads a picture whose format is known ("png", "jpg", "bmp"), through that
// format's reader alone. Left to guess, and even with the format named while
// guessing is allowed, Qt first loads every image plugin it has (SVG's
// library among them) to ask each whether it can read the file. A null image
// when the file is missing or unreadable.
QImage ReadImage(const QString& path, const QByteArray& format);

// The image with every pixel of its bottom-left pixel's colour made transparent.
QImage WithTransparentBackground(const QImage& image);

} // namespace movira
