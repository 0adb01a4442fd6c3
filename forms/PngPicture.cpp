// SPDX-License-Identifier: MIT
#include "PngPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Our pictures are PNG, which Qt reads itself. Left to guess the format, Qt first loads
// every image plugin to ask it, a cost the start does not need.
QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QPixmap picture(const EmbeddedPicture& art, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const QString twice = art.doubleSizePath();
        if (QFile::exists(twice)) {
            QPixmap pixmap = QPixmap::fromImage(readPng(twice));
            pixmap.setDevicePixelRatio(2);
            return pixmap;
        }
    }
    return QPixmap::fromImage(art.image());
}

QPixmap scaledPicture(const EmbeddedPicture& art, double layoutScale)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (layoutScale <= 1)
        return picture(art, ratio);
    const QPixmap drawn = picture(art, ratio * layoutScale);
    const QSize shown = (drawn.deviceIndependentSize() * layoutScale * ratio).toSize();
    QPixmap scaled = drawn.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

QIcon windowIcon(const EmbeddedPicture& art)
{
    return QIcon(picture(art, qApp->devicePixelRatio()));
}
