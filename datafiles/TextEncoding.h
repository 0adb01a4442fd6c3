// SPDX-License-Identifier: MIT
#pragma once

#include "Cp1250.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Which encoding a text file's bytes are in: UTF-8 when they are valid UTF-8 and hold
// at least one character outside ASCII, Windows-1250 otherwise. Polish text saved in
// Windows-1250 is never valid UTF-8: its letters fall on bytes that UTF-8 keeps for the
// middle of a character, or that would need such bytes after them. A UTF-8 byte order
// mark at the start is no part of the text, whatever follows it.
//
// Bytes given piece by piece, as a file is read, settle the encoding early instead:
// on the settlingLength bytes from the first byte outside ASCII (or the fewer before
// the end), so that nothing need be read ahead for long; text in ASCII reads the same
// either way. The bytes after those are still checked, to tell a file that turns out
// not to be UTF-8 after all. Where the pieces are cut makes no difference.
class TextEncoding {
public:
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    static constexpr qsizetype byteOrderMarkSize = 3;
    static constexpr qsizetype settlingLength = 16 * 1024;

    // True when the whole file's bytes are UTF-8 by the rule above.
    static bool isUtf8(QByteArrayView file);
    // The text of a whole file, without its byte order mark.
    static QString decode(QByteArrayView file);
    // Valid UTF-8 sequences as their characters, every other byte as its Windows-1250
    // character, so that no byte is lost.
    static QString decodeUtf8(const char* bytes, qsizetype size);

    // The next bytes of the file, after its byte order mark.
    void add(const char* bytes, qsizetype size);
    // The file has no more bytes.
    void finish();
    // True when a byte outside ASCII has come but the encoding is not settled yet:
    // more bytes, or finish(), are needed before any of them is decoded.
    bool isSettling() const { return m_state == State::Settling; }
    // True once settled on UTF-8, even if later bytes are not.
    bool isUtf8() const { return m_state == State::Utf8; }
    // True when bytes after the settling ones are not UTF-8: the file is not.
    bool isBroken() const { return m_broken; }
    // Part of the file, by the encoding settled so far (ASCII reads the same either way).
    QString decode(const char* bytes, qsizetype size) const
    {
        return m_state == State::Utf8 ? decodeAsUtf8(bytes, size) : Cp1250::decode(bytes, size);
    }

private:
    enum class State { Ascii, Settling, Utf8, Windows1250 };

    static bool isUtf8Text(QByteArrayView text);
    QString decodeAsUtf8(const char* bytes, qsizetype size) const;

    // False at the first byte that cannot stand where it does; the state is then
    // left as it was at that byte.
    bool validate(const unsigned char* bytes, qsizetype size);
    bool take(unsigned char byte);

    State m_state = State::Ascii;
    bool m_broken = false;
    qsizetype m_settlingLeft = settlingLength;
    // Continuation bytes still wanted by the character begun, and the range the next
    // one must lie in.
    int m_wanted = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};
