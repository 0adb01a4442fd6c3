#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>

// What the desktop decides about every window, set for one test and put back after it.

// Sets the application font or palette for one test and puts the old one back.
class ApplicationFont {
public:
    explicit ApplicationFont(qreal pointSize)
        : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_saved); }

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
