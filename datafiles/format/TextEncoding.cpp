// SPDX-License-Identifier: MIT
#include "TextEncoding.h"

#include "Cp1250.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t topBits = 0x8080808080808080u;

// Where the first byte outside ASCII lies, or size when there is none.
qsizetype firstOutsideAscii(const unsigned char* bytes, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        // The lowest set bit is that of the first such byte.
        if (const auto top = qFromLittleEndian<std::uint64_t>(bytes + i) & topBits)
            return i + qCountTrailingZeroBits(top) / 8;
    }
    while (i < size && bytes[i] < 0x80)
        ++i;
    return i;
}

// Widens the run of bytes into as many UTF-16 units: how many of them, from the
// first, are ASCII. A copy of a fixed length, which compilers turn into wide
// instructions (the run is taken first, so that the units written cannot be the
// bytes read), and two words of eight bytes tested at once.
constexpr qsizetype asciiRun = 16;
qsizetype widenAscii(const unsigned char* bytes, char16_t* out)
{
    unsigned char run[asciiRun];
    std::memcpy(run, bytes, sizeof run);
    for (qsizetype k = 0; k < asciiRun; ++k)
        out[k] = run[k];
    const std::uint64_t first = qFromLittleEndian<std::uint64_t>(bytes) & topBits;
    const std::uint64_t second = qFromLittleEndian<std::uint64_t>(bytes + 8) & topBits;
    if (first != 0)
        return qCountTrailingZeroBits(first) / 8;
    return second != 0 ? 8 + qCountTrailingZeroBits(second) / 8 : asciiRun;
}

// The character the bytes begin with, where they begin with one in valid UTF-8: its
// length, and the character; 0 where they begin with none, -1 where they begin with
// one that their end cuts off. No overlong forms, no surrogates, nothing past
// U+10FFFF. Inlined into the decoding loops, as it is the most of their work.
Q_ALWAYS_INLINE qsizetype utf8CharacterAt(const unsigned char* bytes, qsizetype size,
                                          char32_t& character)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    const auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    // Most letters of Polish text are two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (size < 2)
            return -1;
        if (!isContinuation(bytes[1]))
            return 0;
        character = char32_t(lead & 0x1F) << 6 | char32_t(bytes[1] & 0x3F);
        return 2;
    }
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
        character = lead & 0x07;
    } else {
        return 0;
    }
    // The second byte has a range of its own, the others any continuation's.
    if (size < 2)
        return -1;
    if (bytes[1] < low || bytes[1] > high)
        return 0;
    character = character << 6 | char32_t(bytes[1] & 0x3F);
    for (qsizetype k = 2; k < length; ++k) {
        if (k == size)
            return -1;
        if (!isContinuation(bytes[k]))
            return 0;
        character = character << 6 | char32_t(bytes[k] & 0x3F);
    }
    return length;
}

// Cuts a UTF-8 byte order mark off the start of the bytes: true when one was there.
bool cutByteOrderMark(QByteArrayView& bytes)
{
    const QByteArrayView mark(TextEncoding::byteOrderMark, TextEncoding::byteOrderMarkSize);
    if (!bytes.startsWith(mark))
        return false;
    bytes = bytes.sliced(mark.size());
    return true;
}

// Of a run of textRun bytes, how many are controls in text other than tab, line feed,
// form feed and carriage return; -1 when one of them is a NUL. A loop of a fixed length
// with nothing in it that branches, which compilers turn into wide instructions: the
// bytes below a space are counted, and apart those from tab to carriage return but the
// vertical tab. As many bytes as a count of one byte can hold, in steps of sixteen.
constexpr qsizetype textRun = 240;
int countControls(const unsigned char* run)
{
    unsigned char lowest = 0xFF;
    unsigned char belowSpace = 0;
    unsigned char allowed = 0;
    for (qsizetype k = 0; k < textRun; ++k) {
        const unsigned char byte = run[k];
        lowest = std::min(lowest, byte);
        belowSpace += byte < 0x20;
        allowed += static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
        allowed -= byte == '\v';
    }
    return lowest == 0 ? -1 : belowSpace - allowed;
}

// A Polish letter in its UTF-8 form, or a byte order mark past the start ("ď»ż" in
// Windows-1250): what a file of lines in each encoding holds in its lines of UTF-8.
bool isPolishLetterOrMark(char32_t character)
{
    if (character == 0xFEFF)
        return true;
    return character <= 0xFFFF &&
           QStringView(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(QChar(char16_t(character)));
}

// The bytes that Windows-1250 leaves unassigned: no text in the code page holds them.
bool isUnassignedInWindows1250(unsigned char byte)
{
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// What Polish text in Windows-1250 may put right after a capital of the foreign words it
// quotes: the punctuation that may end a word („ … ’ ” – — ™ ›, a no-break space, ® and
// ») and the capitals Š, Ť and Ž, which Slovak and Czech put after Ä and Ĺ (PÄŤ, DĹŽKA).
bool mayFollowAQuotedCapital(unsigned char byte)
{
    return QByteArrayView("\x84\x85\x92\x94\x96\x97\x99\x9B\xA0\xAE\xBB\x8A\x8D\x8E")
        .contains(char(byte));
}

// Characters of UTF-8 that Polish text in Windows-1250 does not make. Read in the code
// page, such a character is a letter (its lead byte) followed by one to three of the
// punctuation marks, letters and signs from 80 to BF. Polish text puts its capitals Ć,
// Ę, Ń and Ó (C6, CA, D1, D3) before any of them (DÓŁ, MĘŻCZYZNA, KOŃ…); the Czech,
// Slovak, French and German words it quotes in capitals end in É, Č, Ě, Í, Ý, Á and
// more before its punctuation (CAFÉ…, KLÍČ”, ZEMĚ—), and hold Ě, Í, Ä, Ĺ and others
// before Š, Ť or Ž (VĚŠTEC, PÄŤ, DĹŽKA); its small letters ć, ę, ń, ó, é, á and the
// like, at the end of a word, lead characters of three or four bytes ("ężą", "wróż…”",
// "José…”"). A character tells UTF-8, then, where:
// - one of its bytes is one that Windows-1250 leaves unassigned (81, 83, 88, 90, 98):
//   decomposed accents (U+0301, U+0303, U+0308), the Cyrillic с and у, the Greek ρ and
//   σ, most kana;
// - it is a Polish letter (their leads C3, C4 and C5 are no Polish letters);
// - its lead is a capital that those languages put only before a letter in ASCII, Š, Ť
//   or Ž, or at the end of a word, and never before a Polish letter, and its next byte
//   none of those nor the punctuation that may end a word: Â, Ă, Ä and Ĺ (C2 to C5)
//   lead the signs of Latin-1 and the Latin letters up to U+017F, Î and Ď (CE, CF) the
//   Greek letters, Đ (D0) the Cyrillic ones up to U+043F (а to п);
// - its lead is a small letter that no word ends in, with the next byte as it stands:
//   á (E1) before ¸, ą or ş (B8 to BA) leads the Latin letters from U+1E00 to U+1EBF,
//   of Vietnamese among others; â (E2) the signs from U+2000 to U+2BFF: punctuation,
//   currency, arrows, mathematical and other symbols; đ (F0) emoji and the rest of the
//   planes up to U+3FFFF;
// - it is a byte order mark past the start.
bool tellsUtf8(char32_t character)
{
    if (character < 0x80)
        return false;
    const int continuations = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    for (int k = 0; k < continuations; ++k) {
        if (isUnassignedInWindows1250(0x80 | ((character >> (6 * k)) & 0x3F)))
            return true;
    }
    if (isPolishLetterOrMark(character))
        return true;
    if ((character >= 0x00A0 && character <= 0x017F) ||
        (character >= 0x0380 && character <= 0x043F))
        return !mayFollowAQuotedCapital(0x80 | (character & 0x3F));
    return (character >= 0x1E00 && character <= 0x1EBF) ||
           (character >= 0x2000 && character <= 0x2BFF) ||
           (character >= 0x10000 && character <= 0x3FFFF);
}

// ISO-8859-2: its upper quarter is that of Windows-1250, its bytes A0 to BF are these,
// and those below are the C1 controls, as in Latin-1.
QString decodeIso8859_2(QByteArrayView bytes)
{
    // clang-format off
    constexpr char16_t fromA0[] = {
        0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
        0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
        0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
        0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    };
    // clang-format on
    QString text = QString::fromLatin1(bytes);
    const QString upperQuarter = Cp1250::decode(bytes.data(), bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto value = static_cast<unsigned char>(bytes[i]);
        if (value >= 0xC0)
            text[i] = upperQuarter[i];
        else if (value >= 0xA0)
            text[i] = QChar(fromA0[value - 0xA0]);
    }
    return text;
}

// Qt's conversion takes a byte order mark at the start for no part of the text, and so
// would take the next one too once the first is cut off; here each is, as only the
// file's own mark is not.
QString fromValidUtf8(QByteArrayView bytes)
{
    QString marks;
    while (cutByteOrderMark(bytes))
        marks += QChar(0xFEFF);
    return marks.isEmpty() ? QString::fromUtf8(bytes) : marks + QString::fromUtf8(bytes);
}

} // namespace

TextEncoding::FileText TextEncoding::decodeFile(QByteArrayView file)
{
    TextEncoding encoding;
    if (!encoding.settle(file))
        return {Cp1250::decode(file.data(), file.size()), Encoding::Windows1250, false};
    QString text(file.size(), Qt::Uninitialized);
    const qsizetype length = decodeValid(reinterpret_cast<const unsigned char*>(file.data()),
                                         file.size(), reinterpret_cast<char16_t*>(text.data()));
    if (length < 0)
        return {decodeMixed(file.data(), file.size()), Encoding::Utf8, true};
    text.resize(length);
    return {text, Encoding::Utf8, false};
}

bool TextEncoding::decodeUtf8InPieces(QByteArrayView file,
                                      const std::function<bool(QStringView)>& piece)
{
    TextEncoding encoding;
    if (!encoding.settle(file))
        return false;
    constexpr qsizetype pieceSize = 64 * 1024;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::vector<char16_t> text;
    for (qsizetype start = 0; start < file.size();) {
        // No character of UTF-8 but the line feed holds its byte.
        qsizetype end = std::min(file.size(), start + pieceSize);
        if (const void* lineFeed = std::memchr(bytes + end, '\n', size_t(file.size() - end)))
            end = static_cast<const unsigned char*>(lineFeed) - bytes + 1;
        else
            end = file.size();
        text.resize(std::max(text.size(), size_t(end - start)));
        const qsizetype length = decodeValid(bytes + start, end - start, text.data());
        if (length < 0)
            return false;
        if (!piece(QStringView(text.data(), length)))
            return false;
        start = end;
    }
    return true;
}

bool TextEncoding::settle(QByteArrayView& file)
{
    if (cutByteOrderMark(file))
        followsByteOrderMark();
    // Only the bytes that settle the encoding are checked on their own: the rest of a
    // file in UTF-8 is checked as it is decoded, in one pass rather than two.
    const qsizetype settling =
        std::min(file.size(), firstOutsideAscii(reinterpret_cast<const unsigned char*>(file.data()),
                                                file.size()) +
                                  settlingLength);
    add(file.data(), settling);
    // Where they leave it open, the rest of the file decides.
    if (isSettling())
        add(file.data() + settling, file.size() - settling);
    if (isSettling())
        finish();
    return settledOnUtf8();
}

namespace {

// Ś, Ź, Ł, Ą and Ż in Windows-1250: the Polish capitals that are continuation bytes.
bool isPolishCapitalByte(unsigned char byte)
{
    return byte == 0x8C || byte == 0x8F || byte == 0xA3 || byte == 0xA5 || byte == 0xAF;
}

// ś, ź, ł, ą and ż, or one of those capitals.
bool isPolishLetterByte(unsigned char byte)
{
    return isPolishCapitalByte(byte) || byte == 0x9C || byte == 0x9F || byte == 0xB3 ||
           byte == 0xB9 || byte == 0xBF;
}

// A character whose UTF-8 form is Polish letters in Windows-1250: Ć, Ę, Ń or Ó before
// Ś, Ź, Ł, Ą or Ż (DÓŁ, MĘŻCZYZNA), or ę before two small letters or capitals ("ężą").
// The other bytes after them are what real text in UTF-8 holds: "і", "ƒ", "ư", "т".
bool isPolishInCodePage(char32_t character)
{
    if (character >= 0x80 && character < 0x800) {
        const unsigned lead = 0xC0 | (character >> 6);
        return (lead == 0xC6 || lead == 0xCA || lead == 0xD1 || lead == 0xD3) &&
               isPolishCapitalByte(0x80 | (character & 0x3F));
    }
    return character >= 0xA000 && character < 0xB000 &&
           isPolishLetterByte(0x80 | ((character >> 6) & 0x3F)) &&
           isPolishLetterByte(0x80 | (character & 0x3F));
}

} // namespace

bool TextEncoding::isCodePageCapitalsLine(QStringView line)
{
    bool capitals = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        char32_t character = line[i].unicode();
        if (character < 0x80)
            continue;
        if (QChar::isHighSurrogate(character) && i + 1 < line.size() &&
            line[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(line[i].unicode(), line[i + 1].unicode());
            ++i;
        }
        if (tellsUtf8(character))
            return false;
        capitals = capitals || isPolishInCodePage(character);
    }
    return capitals;
}

bool TextEncoding::holdsCodePageCapitalsLine(QStringView text)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        end = end < 0 ? text.size() : end;
        if (isCodePageCapitalsLine(text.sliced(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

TextEncoding::FileText TextEncoding::decodeLines(QByteArrayView file)
{
    FileText whole = decodeFile(file);
    // A byte order mark says UTF-8 for every line.
    if (!whole.partlyUtf8 && whole.encoding == Encoding::Utf8 &&
        !file.startsWith(QByteArrayView(byteOrderMark, byteOrderMarkSize)) &&
        holdsCodePageCapitalsLine(whole.text)) {
        // Valid UTF-8 to its end, the bytes of each line are its UTF-8 form.
        FileText lines{QString(), Encoding::Utf8, true};
        lines.text.reserve(whole.text.size());
        for (qsizetype start = 0; start < whole.text.size();) {
            qsizetype end = whole.text.indexOf(u'\n', start);
            end = end < 0 ? whole.text.size() : end + 1;
            const QStringView line = QStringView(whole.text).sliced(start, end - start);
            if (isCodePageCapitalsLine(line)) {
                const QByteArray bytes = line.toUtf8();
                lines.text += Cp1250::decode(bytes.data(), bytes.size());
            } else {
                lines.text += line;
            }
            start = end;
        }
        return lines;
    }
    if (!whole.partlyUtf8 && (whole.encoding == Encoding::Utf8 || !isMostlyUtf8(file)))
        return whole;
    const bool marked = cutByteOrderMark(file);
    FileText lines;
    bool utf8 = false;
    bool windows1250 = false;
    for (qsizetype start = 0; start < file.size();) {
        qsizetype end = file.indexOf('\n', start);
        end = end < 0 ? file.size() : end + 1;
        const QByteArrayView line = file.sliced(start, end - start);
        TextEncoding encoding;
        if (marked && start == 0)
            encoding.followsByteOrderMark();
        encoding.add(line.data(), line.size());
        encoding.finish();
        lines.text += encoding.decodePart(line.data(), line.size());
        utf8 = utf8 || encoding.settledOnUtf8();
        windows1250 = windows1250 || encoding.m_state == State::Windows1250;
        start = end;
    }
    lines.encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1250;
    lines.partlyUtf8 = utf8 && windows1250;
    return lines;
}

TextEncoding::FileText TextEncoding::decodeForeign(QByteArrayView file)
{
    FileText lines = decodeLines(file);
    if (lines.encoding == Encoding::Utf8)
        return lines;
    cutByteOrderMark(file);
    // Valid UTF-8 read otherwise (no character of it tells UTF-8) is a choice as much as
    // one between the code pages, and said as one.
    lines.guessed = firstOutsideAscii(reinterpret_cast<const unsigned char*>(file.data()),
                                      file.size()) < file.size() &&
                    isValidUtf8(file);
    int windows1250Letters = 0;
    int isoLetters = 0;
    for (const char byte : file) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value <= 0x9F)
            return lines;
        windows1250Letters += QByteArrayView("\xB9\xA5").contains(byte) ? 1 : 0;
        isoLetters += QByteArrayView("\xB1\xB6\xBC\xA1\xA6\xAC").contains(byte) ? 1 : 0;
    }
    const QString iso = decodeIso8859_2(file);
    if (iso == lines.text)
        return lines;
    if (isoLetters > windows1250Letters)
        return {iso, Encoding::Iso8859_2, false, lines.guessed || windows1250Letters > 0};
    lines.guessed = lines.guessed || isoLetters > 0 || windows1250Letters == 0;
    return lines;
}

bool TextEncoding::isText(QByteArrayView file)
{
    // Chat logs keep the odd colour or bell code, and are still text.
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const qsizetype size = file.size();
    qsizetype controls = 0;
    for (qsizetype i = 0; i < size; i += textRun) {
        int found = 0;
        if (size - i >= textRun) {
            found = countControls(bytes + i);
        } else {
            // The last run filled up with spaces, which count for nothing.
            unsigned char last[textRun];
            std::memset(last, ' ', sizeof last);
            std::memcpy(last, bytes + i, size_t(size - i));
            found = countControls(last);
        }
        if (found < 0)
            return false;
        controls += found;
    }
    return controls * 100 <= size;
}

bool TextEncoding::isMostlyUtf8(QByteArrayView bytes)
{
    // A line or two that only looks like UTF-8 among many in a code page is no such
    // file.
    qsizetype polishLetters = 0;
    qsizetype strayBytes = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t character = 0;
        if (const qsizetype length = utf8CharacterAt(in + i, bytes.size() - i, character);
            length > 0) {
            polishLetters += isPolishLetterOrMark(character) ? 1 : 0;
            i += length;
        } else {
            ++strayBytes;
            ++i;
        }
    }
    return polishLetters > strayBytes;
}

QString TextEncoding::decodeMixed(const char* bytes, qsizetype size)
{
    QString text;
    text.reserve(size);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    while (i < size) {
        char32_t character = 0;
        if (const qsizetype length = utf8CharacterAt(in + i, size - i, character); length > 0) {
            text.append(QStringView(QChar::fromUcs4(character)));
            i += length;
        } else {
            text.append(Cp1250::decode(bytes + i, 1));
            ++i;
        }
    }
    return text;
}

qsizetype TextEncoding::decodeValid(const unsigned char* bytes, qsizetype size, char16_t* out)
{
    char16_t* const start = out;
    qsizetype i = 0;
    // The character the bytes hold from i on: false where they hold no valid one.
    const auto takeCharacter = [&] {
        char32_t character = 0;
        const qsizetype length = utf8CharacterAt(bytes + i, size - i, character);
        if (length <= 0)
            return false;
        i += length;
        if (QChar::requiresSurrogates(character)) {
            *out++ = QChar::highSurrogate(character);
            *out++ = QChar::lowSurrogate(character);
        } else {
            *out++ = char16_t(character);
        }
        return true;
    };
    // ASCII a run of bytes at a time. A character of several bytes needs as much room as
    // they, so all of the run fit, and those past the first outside ASCII are written over.
    // A run that is not all ASCII is taken one character at a time from there to its end:
    // where one Polish letter stands, others mostly stand close.
    while (i < size) {
        qsizetype runEnd = size;
        if (i + asciiRun <= size) {
            runEnd = i + asciiRun;
            const qsizetype ascii = widenAscii(bytes + i, out);
            out += ascii;
            i += ascii;
        }
        while (i < runEnd) {
            if (bytes[i] < 0x80)
                *out++ = bytes[i++];
            else if (!takeCharacter())
                return -1;
        }
    }
    return out - start;
}

bool TextEncoding::isValidUtf8(QByteArrayView bytes)
{
    TextEncoding check;
    // Nothing to weigh: validity alone.
    check.m_sure = true;
    return check.validate(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) >=
               0 &&
           check.m_carried == 0;
}

qsizetype TextEncoding::validate(const unsigned char* bytes, qsizetype size, bool untilSure)
{
    qsizetype i = 0;
    if (m_carried > 0) {
        // The character the bytes before cut off, completed by the first of these.
        unsigned char joined[4];
        const qsizetype taken = std::min(size, qsizetype(sizeof joined) - m_carried);
        std::memcpy(joined, m_carry, size_t(m_carried));
        std::memcpy(joined + m_carried, bytes, size_t(taken));
        char32_t character = 0;
        const qsizetype length = utf8CharacterAt(joined, m_carried + taken, character);
        if (length == 0)
            return -1;
        if (length < 0) {
            std::memcpy(m_carry + m_carried, bytes, size_t(taken));
            m_carried += taken;
            return size;
        }
        i = length - m_carried;
        m_carried = 0;
        if (!m_sure) {
            weigh(character);
            if (untilSure && m_sure)
                return i;
        }
    }
    while (i < size) {
        i += firstOutsideAscii(bytes + i, size - i);
        if (i == size)
            break;
        char32_t character = 0;
        const qsizetype length = utf8CharacterAt(bytes + i, size - i, character);
        if (length == 0)
            return -1;
        if (length < 0) {
            m_carried = size - i;
            std::memcpy(m_carry, bytes + i, size_t(m_carried));
            return size;
        }
        i += length;
        // Once sure, only validity counts, at full speed.
        if (!m_sure) {
            weigh(character);
            if (untilSure && m_sure)
                return i;
        }
    }
    return size;
}

void TextEncoding::weigh(char32_t character)
{
    m_sure = tellsUtf8(character);
}

void TextEncoding::add(const char* bytes, qsizetype size)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    if (m_state == State::Ascii) {
        const qsizetype ascii = firstOutsideAscii(in, size);
        if (ascii == size)
            return;
        m_state = State::Settling;
        in += ascii;
        size -= ascii;
    }
    while (m_state == State::Settling && size > 0) {
        // Past the settling bytes, where they leave it open, the bytes are taken as they
        // come, up to the character that settles it: those after it are checked as the
        // bytes after the settling ones are, wherever the pieces end.
        const bool open = m_settlingLeft == 0;
        const qsizetype taken = validate(in, open ? size : std::min(size, m_settlingLeft), open);
        if (taken < 0) {
            m_state = State::Windows1250;
            return;
        }
        if (!open)
            m_settlingLeft -= taken;
        in += taken;
        size -= taken;
        if (m_settlingLeft == 0 && m_sure)
            m_state = State::Utf8;
    }
    if (m_state == State::Utf8 && !m_broken && validate(in, size) < 0)
        m_broken = true;
}

void TextEncoding::finish()
{
    // A character cut off by the end is no valid UTF-8.
    const bool valid = m_carried == 0;
    if (m_state == State::Settling)
        m_state = valid && m_sure ? State::Utf8 : State::Windows1250;
    else if (m_state == State::Utf8 && !valid)
        m_broken = true;
}

QString TextEncoding::decodeAsUtf8(const char* bytes, qsizetype size) const
{
    return m_broken ? decodeMixed(bytes, size) : fromValidUtf8(QByteArrayView(bytes, size));
}
