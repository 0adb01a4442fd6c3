// SPDX-License-Identifier: MIT
#include "AboutText.h"

#include <array>

QString AboutText::build()
{
    // Each line ends with a carriage return alone, with no line feed after it.
    const QString cr(QChar(13));
    std::array<QString, 11> textSlots; // slots 1 to 10; 0 unused
    textSlots[1] = QStringLiteral("Autorem tego programu jest Bodrik") + cr;
    textSlots[2] = QStringLiteral("https://www.example.org/bodrik") + cr;
    textSlots[5] = QStringLiteral("bodrik@example.org") + cr + cr;
    textSlots[6] = QStringLiteral("Życzę miłej pracy z moim programem");
    QString text;
    // Only slots 1 to 6 are joined, and slots 3 and 4 are empty strings that add nothing.
    for (int slot = 1; slot <= 6; ++slot)
        text += textSlots[slot];
    return text;
}
