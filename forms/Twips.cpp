#include "Twips.h"

#include <QApplication>
#include <QFont>
#include <algorithm>

namespace {
constexpr double basePointSize = 9.0;
constexpr double twipsPerPixel = 15.0;
} // namespace

double twipsScale()
{
    const QFont font = QApplication::font();
    // A point size, not pixels: the screen's density is Qt's to scale, and only once.
    double points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 0.75;
    return std::max(1.0, points / basePointSize);
}

QRect twips(int left, int top, int width, int height)
{
    const double factor = twipsScale() / twipsPerPixel;
    // Whole pixels, cut as the unscaled figures always were; the nudge keeps a product
    // that is whole on paper (3420 at 12 pt: 304) from falling to the pixel below.
    const auto pixels = [factor](int value) { return static_cast<int>(value * factor + 1e-6); };
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}
