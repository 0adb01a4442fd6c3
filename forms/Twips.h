// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

// Layout figures are in twips: 15 make one pixel at 96 dpi with the application font
// of a plain set-up (9 pt). A larger application font scales them, as forms laid out
// in twips always grew with the system font; a denser screen is scaled by Qt itself.

// The factor for the application font now in use: its point size over 9 pt, or how
// much wider the captions' text is than at 9 pt of the plain set-up's font if that is
// more, never below 1.
double twipsScale();

// A rectangle given in twips, in pixels.
QRect twips(int left, int top, int width, int height);
