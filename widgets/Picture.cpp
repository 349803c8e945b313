// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Picture.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace movira {

QImage ReadImage(const QString& path, const QByteArray& format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage WithTransparentBackground(const QImage& image)
{
    if (image.isNull())
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = result.pixel(0, result.height() - 1) | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return result;
}

TPicture::TPicture(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPicture::SetPicture(const QImage& image)
{
    image_ = image;
    Rebuild();
}

void TPicture::SetCenter(bool center)
{
    if (center_ == center)
        return;
    center_ = center;
    update();
}

void TPicture::SetTransparent(bool transparent)
{
    if (transparent_ == transparent)
        return;
    transparent_ = transparent;
    Rebuild();
}

void TPicture::SizeToPicture()
{
    resize(image_.size());
}

QRect TPicture::PictureRect() const
{
    if (!center_)
        return QRect(QPoint(0, 0), shown_.size());
    return QRect(QPoint((width() - shown_.width()) / 2, (height() - shown_.height()) / 2),
                 shown_.size());
}

void TPicture::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(PictureRect().topLeft(), shown_);
}

void TPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TPicture::Rebuild()
{
    shown_ = transparent_ ? WithTransparentBackground(image_) : image_;
    update();
}

} // namespace movira
