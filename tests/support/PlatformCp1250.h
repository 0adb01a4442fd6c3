// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>

// The platform's own Windows-1250 converter, an independent oracle for the encoder:
// the text composed (NFC), each character the page lacks written as "?". Asked one
// character at a time, as the converter writes such a character as SUB (0x1A), and
// drops one that is invisible by default (a direction mark) without a byte.
inline QByteArray platformCp1250(const QString& text)
{
    QStringEncoder platform("windows-1250");
    const QList<uint> characters = text.normalized(QString::NormalizationForm_C).toUcs4();
    QByteArray bytes;
    bytes.reserve(characters.size());
    // Each character through buffers of its own: no string or byte array is made for it.
    char one[16];
    for (const uint character : characters) {
        const auto units = QChar::fromUcs4(char32_t(character));
        const QStringView view(units.chars, units.size());
        const qsizetype size = platform.appendToBuffer(one, view) - one;
        if (size != 1 || (one[0] == '\x1a' && character != 0x1a))
            bytes += '?';
        else
            bytes += one[0];
    }
    return bytes;
}
