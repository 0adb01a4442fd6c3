// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A PNG picture such as ":/picture.png". Above a device pixel ratio of 1 the art drawn
// at twice the size beside it (":/picture@2x.png") is taken where there is one.
QPixmap pngPicture(const QString& path);
QPixmap pngPicture(const QString& path, qreal devicePixelRatio);

// The picture drawn larger by the layout's scale (twipsScale()), so that it keeps its
// place among controls that grew with the font; as sharp as the art allows.
QPixmap scaledPngPicture(const QString& path, double layoutScale);

// A window icon from the PNG picture, at the screen's ratio as pngPicture takes it.
QIcon pngIcon(const QString& path);
