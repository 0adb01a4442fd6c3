// SPDX-License-Identifier: MIT
#pragma once

#include "EmbeddedPicture.h"

#include <QIcon>
#include <QPixmap>

// The picture for a screen of that device pixel ratio: above 1 the art drawn at twice
// the size (a PNG) where there is some, else the pixels the program carries.
QPixmap picture(const EmbeddedPicture& art, qreal devicePixelRatio);

// The picture drawn larger by the layout's scale (twipsScale()), so that it keeps its
// place among controls that grew with the font; as sharp as the art allows.
QPixmap scaledPicture(const EmbeddedPicture& art, double layoutScale);

// A window icon from the picture, at the screen's ratio.
QIcon windowIcon(const EmbeddedPicture& art);
