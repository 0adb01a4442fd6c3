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

QString doubleSizePath(const QString& path)
{
    QString twice = path;
    const qsizetype dot = twice.lastIndexOf(u'.');
    return twice.insert(dot < 0 ? twice.size() : dot, QStringLiteral("@2x"));
}

} // namespace

QPixmap pngPicture(const QString& path)
{
    return pngPicture(path, qApp->devicePixelRatio());
}

QPixmap pngPicture(const QString& path, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const QString twice = doubleSizePath(path);
        if (QFile::exists(twice)) {
            QPixmap pixmap = QPixmap::fromImage(readPng(twice));
            pixmap.setDevicePixelRatio(2);
            return pixmap;
        }
    }
    return QPixmap::fromImage(readPng(path));
}

QPixmap scaledPngPicture(const QString& path, double layoutScale)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (layoutScale <= 1)
        return pngPicture(path, ratio);
    const QPixmap art = pngPicture(path, ratio * layoutScale);
    const QSize shown = (art.deviceIndependentSize() * layoutScale * ratio).toSize();
    QPixmap scaled = art.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

QIcon pngIcon(const QString& path)
{
    return QIcon(pngPicture(path));
}
