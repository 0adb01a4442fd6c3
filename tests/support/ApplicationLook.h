// SPDX-License-Identifier: MIT
#pragma once

#include "Twips.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <string>

// What the desktop decides about every window, set for one test and put back after it.

// Sets the application font or palette for one test and puts the old one back.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font)
        : m_saved(QApplication::font())
    {
        QApplication::setFont(font);
    }
    // The application font at another point size.
    explicit ApplicationFont(qreal pointSize)
        : ApplicationFont(sized(pointSize))
    {}
    ~ApplicationFont() { QApplication::setFont(m_saved); }

    static QFont sized(qreal pointSize)
    {
        QFont font = QApplication::font();
        font.setPointSizeF(pointSize);
        return font;
    }

private:
    QFont m_saved;
};

class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette)
        : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// A dark theme's colours: light text on dark grounds.
inline QPalette darkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    return dark;
}

// Every named control of a window scaled by a factor from where it was at the base
// font, to a pixel.
inline void expectScaledFrom(const QWidget& window, const std::map<std::string, QRect>& base,
                             double scale, qreal points)
{
    for (const auto& [name, expected] : base) {
        const auto* control = window.findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(control, nullptr) << name;
        const QRect geometry = control->geometry();
        EXPECT_NEAR(geometry.x(), expected.x() * scale, 1) << name << " " << points;
        EXPECT_NEAR(geometry.y(), expected.y() * scale, 1) << name << " " << points;
        EXPECT_NEAR(geometry.width(), expected.width() * scale, 1) << name << " " << points;
        EXPECT_NEAR(geometry.height(), expected.height() * scale, 1) << name << " " << points;
    }
}

// The base geometry of the named controls, for expectScaledFrom.
inline std::map<std::string, QRect> geometries(const QWidget& window,
                                               std::initializer_list<const char*> names)
{
    std::map<std::string, QRect> base;
    for (const char* name : names)
        base[name] = window.findChild<QWidget*>(QLatin1String(name))->geometry();
    return base;
}

// The scale twips() uses at the application font of that point size: at least the point
// size's growth, a little more where the captions' text grew more, exactly 1 at 9 pt.
inline double checkedTwipsScale(qreal points)
{
    const double scale = twipsScale();
    EXPECT_GE(scale, points / 9.0) << points;
    EXPECT_LT(scale, points / 9.0 * 1.1) << points;
    if (points == 9.0) {
        EXPECT_EQ(scale, 1.0);
    }
    return scale;
}
