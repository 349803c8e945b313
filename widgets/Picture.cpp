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

qreal PictureScaleFor(qreal devicePixelRatio)
{
    for (const qreal scale : {1.0, 1.5, 2.0})
        if (devicePixelRatio <= scale + 0.01)
            return scale;
    return 2.0;
}

QString ScaledPicturePath(const QString& path, qreal scale)
{
    if (scale == 1.0)
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype at = dot > slash ? dot : path.size();
    return path.left(at) + u'@' + QString::number(scale) + u'x' + path.mid(at);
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

TPicture::TPicture(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPicture::SetPressable(bool pressable)
{
    if (m_pressable == pressable)
        return;
    m_pressable = pressable;
}

void TPicture::Click()
{
    emit clicked();
}

void TPicture::SetPicture(const QImage& image)
{
    m_path.clear();
    m_format.clear();
    m_loadedScale = 0;
    m_image = image;
    Rebuild();
}

void TPicture::SetPictureFile(const QString& path, const QByteArray& format)
{
    m_path = path;
    m_format = format;
    m_loadedScale = 0;
    LoadForScreen();
}

void TPicture::LoadForScreen()
{
    if (m_path.isEmpty())
        return;
    const qreal scale = PictureScaleFor(devicePixelRatioF());
    if (scale == m_loadedScale)
        return;
    m_loadedScale = scale;
    QImage image = ReadImage(ScaledPicturePath(m_path, scale), m_format);
    if (image.isNull()) {
        image = ReadImage(m_path, m_format);
    } else {
        image.setDevicePixelRatio(scale);
    }
    m_image = image;
    Rebuild();
}

QSize TPicture::PictureSize() const
{
    return m_shown.deviceIndependentSize().toSize();
}

void TPicture::SetCenter(bool center)
{
    if (m_center == center)
        return;
    m_center = center;
    update();
}

void TPicture::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    Rebuild();
}

void TPicture::SizeToPicture()
{
    resize(PictureSize());
}

QRect TPicture::PictureRect() const
{
    const QSize size = PictureSize();
    if (!m_center)
        return QRect(QPoint(0, 0), size);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TPicture::paintEvent(QPaintEvent*)
{
    // The window may have come to a screen of another scale.
    LoadForScreen();
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    // Drawn at its own scale: pixel for pixel when that is the screen's; a
    // copy that must be scaled a little (at 125 %) is scaled smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          m_shown.devicePixelRatio() != painter.device()->devicePixelRatioF());
    painter.drawImage(PictureRect().topLeft(), m_shown);
}

void TPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QWidget::mouseReleaseEvent(event);
}

void TPicture::Rebuild()
{
    m_shown = m_transparent ? WithTransparentBackground(m_image) : m_image;
    update();
}

} // namespace movira
