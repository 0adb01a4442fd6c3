// SPDX-License-Identifier: MIT
#include "Twips.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace {
constexpr double basePointSize = 9.0;
constexpr double twipsPerPixel = 15.0;

// Text does not grow exactly with its point size (hinting rounds every glyph), and
// another family may be wider at the same size: captions that just fit at the base
// font must still fit, so the scale is at least as large as their text grew.
double textGrowth(const QFont& font)
{
    QFont base(QStringLiteral("Sans Serif"));
    base.setPointSizeF(basePointSize);
    // The plain set-up's own font has not grown. Measuring it would read the whole font
    // database before the window can be shown, for nothing.
    if (font == base)
        return 1.0;
    const QString captions = QStringLiteral("Dodaj poradę Usuń poradę Następny Poprzedni Pokazuj");
    return QFontMetricsF(font).horizontalAdvance(captions) /
           QFontMetricsF(base).horizontalAdvance(captions);
}

} // namespace

double twipsScale()
{
    const QFont font = QApplication::font();
    // Every control asks; the answer changes only with the font.
    static QFont scaledFor;
    static double scale = 0;
    if (scale > 0 && font == scaledFor)
        return scale;
    // A point size, not pixels: the screen's density is Qt's to scale, and only once.
    double points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 0.75;
    scaledFor = font;
    scale = std::max({1.0, points / basePointSize, textGrowth(font)});
    return scale;
}

QRect twips(int left, int top, int width, int height)
{
    const double factor = twipsScale() / twipsPerPixel;
    // Whole pixels, cut as the unscaled figures always were; the nudge keeps a product
    // that is whole on paper from falling to the pixel below.
    const auto pixels = [factor](int value) { return static_cast<int>(value * factor + 1e-6); };
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}
