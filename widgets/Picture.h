// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A picture on a page. A transparent picture hides every pixel of the colour
// of its bottom-left pixel (magenta in our bitmaps), so only the mark shows.
//
// Positions and sizes are device-independent pixels. On a scaled desktop a
// picture read from a file shows the copy drawn for that scale, so it stays
// as sharp as the text around it.

#include <QImage>
#include <QWidget>

namespace movira {

class TPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPicture(QWidget* parent = nullptr);

    // Loads the picture; an empty image clears it.
    void SetPicture(const QImage& image);
    // Loads the picture from the file drawn at scale 1 ("banner.jpg"), beside
    // which lie the copies drawn at 1.5 and 2 ("banner@1.5x.jpg",
    // "banner@2x.jpg"). The copy that suits the device pixel ratio is read now
    // and again whenever the window comes to a screen of another ratio; a
    // missing copy falls back to the one at scale 1.
    void SetPictureFile(const QString& path, const QByteArray& format);
    // The picture in its own pixels; its device pixel ratio is the scale it
    // was drawn for, so deviceIndependentSize() is its size on the page.
    const QImage& Picture() const { return m_image; }
    // The picture's size on the page.
    QSize PictureSize() const;

    // Centred in the box instead of at its top-left corner.
    void SetCenter(bool center);
    bool Center() const { return m_center; }

    void SetTransparent(bool transparent);
    bool Transparent() const { return m_transparent; }

    // Box fitted to the picture.
    void SizeToPicture();

    // Where the picture lies within the box.
    QRect PictureRect() const;

    // A picture that reacts to a click is a button for assistive technology,
    // which presses it through Click(); any other is a graphic.
    void SetPressable(bool pressable);
    bool Pressable() const { return m_pressable; }
    // What a left click on the picture does: raises clicked().
    void Click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    // Reads the copy for the device pixel ratio when it is not the one shown.
    void LoadForScreen();

    QString m_path;
    QByteArray m_format;
    qreal m_loadedScale = 0;
    QImage m_image;
    QImage m_shown;
    bool m_center = false;
    bool m_transparent = false;
    bool m_pressable = false;
};

// Reads a picture whose format is known ("png", "jpg", "bmp"), through that
// format's reader alone. Left to guess, and even with the format named while
// guessing is allowed, Qt first loads every image plugin it has (SVG's
// library among them) to ask each whether it can read the file. A null image
// when the file is missing or unreadable.
QImage ReadImage(const QString& path, const QByteArray& format);

// The scales the pictures are drawn at, and the one that serves a device
// pixel ratio: the smallest that is at least as fine, else the finest.
qreal PictureScaleFor(qreal devicePixelRatio);
// The file of the copy drawn at scale: "banner.jpg" at 2 is "banner@2x.jpg".
QString ScaledPicturePath(const QString& path, qreal scale);

// The image with every pixel of its bottom-left pixel's colour made transparent.
QImage WithTransparentBackground(const QImage& image);

} // namespace movira
