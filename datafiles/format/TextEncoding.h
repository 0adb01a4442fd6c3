// SPDX-License-Identifier: MIT
#pragma once

#include "Cp1250.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

// Which encoding a text file's bytes are in: UTF-8 or Windows-1250 (and, for a file
// from elsewhere, ISO-8859-2). Valid UTF-8 is not enough, as Polish text in
// Windows-1250 can be valid UTF-8: a capital Ó, Ń, Ę or Ć before Ł, Ą, Ż, Ś, Ź or a
// typographic quote is a character of two bytes, and "ężą" one of three (Cyrillic, the
// phonetic alphabet, ideographs). So the bytes are read as UTF-8 only when a byte order
// mark stands before them, or when they are valid and hold a character that Polish text
// in Windows-1250 does not make: a Polish letter in its UTF-8 form, most of the Latin
// letters and common signs of other languages, Greek, most Cyrillic, emoji, or any
// character one of whose bytes the code page leaves unassigned (TextEncoding.cpp tells
// which, byte by byte). Everything else is Windows-1250, which turns every byte into a
// character. Text in Windows-1250 of Polish letters, the code page's punctuation and the
// capitals of the Czech, Slovak, French and German words it quotes therefore reads back
// as written: only Â, Ă, Ä, Ĺ, Î, Ď or Đ before a letter or sign of the code page's
// bytes 80 to BF (but Š, Ť, Ž and the punctuation that may end a word), or á, â or đ
// before certain two or three of them, can start a character that tells UTF-8.
//
// The verdict is the whole file's: bytes valid as UTF-8 throughout are UTF-8 wherever
// the character that tells it stands, and Windows-1250 where none does. The bytes are
// given piece by piece, as a file is read, and the encoding settles early where it can:
// on the settlingLength bytes from the first byte outside ASCII (or the fewer before the
// end) where those are valid and one of them tells UTF-8, and otherwise on the first
// character that tells it, the first invalid byte or the end, so that nothing need be
// read ahead for long in a Polish file of either encoding (Polish text in Windows-1250
// stays valid UTF-8 that long only where none of its small letters ą, ł, ż, ś and ź
// stands alone); text in ASCII reads the same either way. The bytes after those are
// still checked: an invalid one tells a file that turns out not to be UTF-8 after all,
// and nothing else does. Where the pieces are cut makes no difference. A UTF-8 byte
// order mark at the start is no part of the text, whatever follows it.
class TextEncoding {
public:
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    static constexpr qsizetype byteOrderMarkSize = 3;
    static constexpr qsizetype settlingLength = 16 * 1024;

    enum class Encoding { Windows1250, Utf8, Iso8859_2 };

    // A whole file's text, read as the file of tips is read.
    struct FileText {
        QString text;
        // Settled on UTF-8, or on a code page.
        Encoding encoding = Encoding::Windows1250;
        // Settled on UTF-8, yet bytes after the settling ones are not valid UTF-8: the
        // text holds each of them as its Windows-1250 character.
        bool partlyUtf8 = false;
        // Read in a code page where the bytes leave a choice: both code pages read them,
        // each as another text, and the one chosen has more of the Polish letters that
        // tell them apart; or they are valid UTF-8 too (decodeForeign() alone).
        bool guessed = false;
    };
    static FileText decodeFile(QByteArrayView file);
    // The same, but where the file is not all UTF-8 and yet holds more Polish letters
    // in UTF-8 than bytes that are not (lines of a file saved in each encoding), each
    // line read by the rule on its own; and where it is UTF-8 without a byte order mark, a
    // line of Polish in Windows-1250 (isCodePageCapitalsLine()) read in the code page. partlyUtf8
    // is then true when the lines differ. For a file held whole.
    static FileText decodeLines(QByteArrayView file);
    // For a file that decodeFile() reads as UTF-8 throughout: its text given to piece
    // in pieces, one after another, each ending at a line feed (the last at the file's
    // end), in one buffer used again for each, so that the text of a large file is never
    // held whole. False where decodeFile() reads it otherwise, the pieces given so far
    // then no text of the file; false too once piece returns false, and no more pieces.
    static bool decodeUtf8InPieces(QByteArrayView file,
                                   const std::function<bool(QStringView)>& piece);
    // True when the line is, in all likelihood, Polish in Windows-1250 that happens to be
    // valid UTF-8: it holds a character whose bytes are Polish letters of the code page
    // (Ć, Ę, Ń or Ó before Ś, Ź, Ł, Ą or Ż: DÓŁ is "Dӣ", MĘŻCZYZNA "MʯCZYZNA"; ę before
    // two of those or their small letters: "zwyciężą" is "zwyci꿹") and none that tells
    // UTF-8. Lines of a file brought in were saved each in its own encoding at times; the
    // file of tips, saved whole, is left to the whole file's verdict.
    static bool isCodePageCapitalsLine(QStringView line);
    // Whether any line of the text is such a line.
    static bool holdsCodePageCapitalsLine(QStringView text);
    // A text file from elsewhere, held whole: as decodeLines() reads it, but where no
    // line is UTF-8, in Windows-1250 or in ISO-8859-2, the older code page of Polish
    // text on Unix, whichever the bytes of the Polish letters that differ between
    // them (ą ś ź Ą Ś Ź) point to. Bytes 80 to 9F are controls in ISO-8859-2 and
    // punctuation or letters in Windows-1250. A file read so that is valid UTF-8 (and
    // not ASCII) is read so by a guess.
    static FileText decodeForeign(QByteArrayView file);
    // False when the bytes cannot be text: they hold a NUL, or control characters
    // other than tab, line feed, form feed and carriage return make more than one in
    // a hundred of them.
    static bool isText(QByteArrayView file);

    // Valid UTF-8 sequences as their characters, every other byte as its Windows-1250
    // character, so that no byte is lost.
    static QString decodeMixed(const char* bytes, qsizetype size);

    // The bytes to come followed a byte order mark, which was skipped; before add().
    void followsByteOrderMark() { m_sure = true; }
    // The next bytes of the file, after its byte order mark.
    void add(const char* bytes, qsizetype size);
    // The file has no more bytes.
    void finish();
    // True when a byte outside ASCII has come but the encoding is not settled yet:
    // more bytes, or finish(), are needed before any of them is decoded.
    bool isSettling() const { return m_state == State::Settling; }
    // True once settled on UTF-8, even if later bytes are not.
    bool settledOnUtf8() const { return m_state == State::Utf8; }
    // True when bytes after the settling ones are not valid UTF-8 (a character cut off
    // by the end among them): the bytes are then decoded as decodeMixed() does.
    bool isBroken() const { return m_broken; }
    // Part of the file, by the encoding settled so far (ASCII reads the same either way).
    QString decodePart(const char* bytes, qsizetype size) const
    {
        return m_state == State::Utf8 ? decodeAsUtf8(bytes, size) : Cp1250::decode(bytes, size);
    }

private:
    enum class State { Ascii, Settling, Utf8, Windows1250 };

    QString decodeAsUtf8(const char* bytes, qsizetype size) const;
    // True when the bytes hold more Polish letters in UTF-8 than bytes that are not
    // UTF-8.
    static bool isMostlyUtf8(QByteArrayView bytes);
    // True when the bytes are valid UTF-8 to their end.
    static bool isValidUtf8(QByteArrayView bytes);

    // How many of the bytes were checked: all, or, untilSure, those up to the end of
    // the character that first told UTF-8; -1 at a byte that cannot stand where it
    // does. A character that the bytes' end cuts off is kept for the next ones.
    qsizetype validate(const unsigned char* bytes, qsizetype size, bool untilSure = false);
    // Settles on the file's first bytes, after its byte order mark, which is cut off,
    // and on the rest where they leave it open: true when on UTF-8; decodeValid() then
    // takes the file from its start.
    bool settle(QByteArrayView& file);
    // The bytes as UTF-16 into out, which has room for size units: the number of units
    // written, or -1 when the bytes are not valid UTF-8 to their end.
    static qsizetype decodeValid(const unsigned char* bytes, qsizetype size, char16_t* out);
    void weigh(char32_t character);

    State m_state = State::Ascii;
    bool m_broken = false;
    // A byte order mark stood before the bytes, or a character that tells UTF-8 has come.
    bool m_sure = false;
    qsizetype m_settlingLeft = settlingLength;
    // The first bytes of a character that the last bytes given cut off.
    unsigned char m_carry[3] = {};
    qsizetype m_carried = 0;
};
