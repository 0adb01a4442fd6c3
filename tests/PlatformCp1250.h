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
    QByteArray bytes;
    for (const uint character : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        const QByteArray one =
            platform.encode(QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1));
        if (one.size() != 1 || (one == "\x1a" && character != 0x1a))
            bytes += '?';
        else
            bytes += one;
    }
    return bytes;
}
