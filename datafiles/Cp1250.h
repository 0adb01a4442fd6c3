#pragma once

#include <QByteArray>
#include <QString>

// Conversion between text and the Windows-1250 bytes of the data files. Every byte
// value maps to one character and back to the same byte, so a file survives a load
// and a save unchanged. A character the code page cannot hold is written as "?".
class Cp1250 {
public:
    static QString decode(const char* bytes, qsizetype size);
    static QString decode(const QByteArray& bytes)
    {
        return decode(bytes.constData(), bytes.size());
    }
    static QByteArray encode(const QString& text);
    // Appends the encoded text to out, without a buffer of its own.
    static void appendEncoded(QByteArray& out, const QString& text);
    // The text as it reads back after a write: characters outside the code page become "?".
    static QString storedForm(const QString& text) { return decode(encode(text)); }
};
