#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// The platform's own Windows-1250 converter, an independent oracle for the encoder:
// the text composed (NFC), each character the page lacks written as "?". The
// converter writes such a character as SUB (0x1A), one byte per character; a SUB
// that stands for the character U+001A stays.
inline QByteArray platformCp1250(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QStringEncoder platform("windows-1250");
    QByteArray bytes = platform.encode(composed);
    const QList<uint> characters = composed.toUcs4();
    if (bytes.size() != characters.size())
        return "<not one byte per character>";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\x1a' && characters.at(i) != 0x1a)
            bytes[i] = '?';
    }
    return bytes;
}
