// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Conversion between text and the Windows-1250 bytes of the data files. Every byte
// value maps to one character and back to the same byte, so a file survives a load
// and a save unchanged. Text is composed (Unicode NFC) before it is encoded, so a
// letter pasted as a base letter and a combining mark keeps its byte; a character
// the code page still cannot hold is written as "?".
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
    // Writes the encoded text to out, which has room for text.size() bytes, and gives the
    // number of bytes written; -1, with out unfinished, when the text needs composing
    // first, which may lengthen it: appendEncoded() takes any text.
    static qsizetype tryEncodeInto(const QString& text, char* out);
    // The text as it reads back after a write: composed, and characters outside the
    // code page become "?".
    static QString storedForm(const QString& text) { return decode(encode(text)); }
    // The characters of the text that a write turns into "?", after composing: each
    // once, in the order they first appear; empty when the file can hold it all.
    static QString unencodable(const QString& text);
    // True when the code page has the character.
    static bool holds(char32_t character);
    // The text composed (NFC); the text itself when composing cannot change it.
    static QString composed(const QString& text);
};
