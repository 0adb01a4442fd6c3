// SPDX-License-Identifier: MIT
#include "Cp1250.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The characters of bytes 0x80 to 0xFF; the lower half is ASCII. The five bytes the
// code page leaves unassigned stand for the C1 controls of the same number, as the
// ICU converter has it, so every byte survives a load and a save. A literal table
// spares the programs the converter's start-up cost.
// clang-format off
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

// Every character of the page lies below U+2200; 0 marks one outside it (U+0000
// itself is ASCII and never looked up here).
constexpr char16_t fromUnicodeSize = 0x2200;

constexpr std::array<char16_t, 256> makeToUnicode()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 0x80; ++byte)
        table[byte] = char16_t(byte);
    for (int byte = 0x80; byte < 0x100; ++byte)
        table[byte] = upperHalf[byte - 0x80];
    return table;
}

constexpr std::array<unsigned char, fromUnicodeSize> makeFromUnicode()
{
    std::array<unsigned char, fromUnicodeSize> table{};
    for (int byte = 0x80; byte < 0x100; ++byte)
        table[upperHalf[byte - 0x80]] = static_cast<unsigned char>(byte);
    return table;
}

constexpr std::array<char16_t, 256> toUnicode = makeToUnicode();
constexpr std::array<unsigned char, fromUnicodeSize> fromUnicode = makeFromUnicode();

// Tips are mostly ASCII, which the code page and UTF-16 share: a run of sixteen
// characters is widened or narrowed at once, by plain loops over arrays of a fixed
// length that compilers turn into wide instructions, and only the characters outside
// ASCII are then looked up, found by a word of flags eight at a time.
constexpr qsizetype runLength = 16;
constexpr std::uint64_t topBits = 0x8080808080808080u;

// Of eight bytes, the top bit of each that lies in the upper half: byte k at bit 8k + 7.
std::uint64_t upperHalfBytes(const unsigned char* bytes)
{
    return qFromLittleEndian<std::uint64_t>(bytes) & topBits;
}

bool inPage(char16_t unit)
{
    return unit < fromUnicodeSize && fromUnicode[unit] != 0;
}

char encodeOne(char16_t unit)
{
    return inPage(unit) ? char(fromUnicode[unit]) : '?';
}

// Text whose characters all lie below U+0300 or in the page reads the same composed:
// everything that composes with a letter before it, or changes on its own, lies
// above U+0300 and outside the page. Only such a character calls for composing.
bool mayCompose(char16_t unit)
{
    return unit >= 0x300 && !inPage(unit);
}

// Widens a run of bytes into characters.
void decodeRun(const unsigned char* bytes, char16_t* units)
{
    unsigned char run[runLength];
    std::memcpy(run, bytes, runLength);
    for (qsizetype k = 0; k < runLength; ++k)
        units[k] = run[k];
    for (qsizetype half = 0; half < runLength; half += 8) {
        for (std::uint64_t upper = upperHalfBytes(run + half); upper != 0; upper &= upper - 1) {
            const qsizetype k = half + qCountTrailingZeroBits(upper) / 8;
            units[k] = toUnicode[run[k]];
        }
    }
}

// Narrows a run of characters into bytes. False, with the bytes left unfinished, when
// one may compose with its neighbour or is half of a surrogate pair (the pair takes
// one byte for two characters): such a run is taken one character at a time.
bool encodeRun(const char16_t* units, char* bytes)
{
    char16_t run[runLength];
    std::memcpy(run, units, sizeof run);
    // A flag byte a character, 1 outside ASCII.
    unsigned char outside[runLength];
    for (qsizetype k = 0; k < runLength; ++k) {
        bytes[k] = char(run[k]);
        outside[k] = (run[k] & 0xFF80) != 0;
    }
    for (qsizetype half = 0; half < runLength; half += 8) {
        for (std::uint64_t flags = qFromLittleEndian<std::uint64_t>(outside + half); flags != 0;
             flags &= flags - 1) {
            const qsizetype k = half + qCountTrailingZeroBits(flags) / 8;
            const char16_t unit = run[k];
            const unsigned char byte = fromUnicode[unit < fromUnicodeSize ? unit : 0];
            if (byte != 0)
                bytes[k] = char(byte);
            else if (unit < 0x300)
                bytes[k] = '?';
            else
                return false;
        }
    }
    return true;
}

// The text's bytes as it stands, into bytes, which has room for one a character: their
// number. -1 on meeting a character that may compose, unless the text is composed
// already.
qsizetype encodeAsItStands(QStringView text, char* bytes, bool composed)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype length = 0;
    qsizetype i = 0;
    while (i < size) {
        qsizetype end = size;
        if (i + runLength <= size) {
            if (encodeRun(units + i, bytes + length)) {
                i += runLength;
                length += runLength;
                continue;
            }
            end = i + runLength;
        }
        while (i < end) {
            const char16_t unit = units[i++];
            if (unit < 0x80) {
                bytes[length++] = char(unit);
                continue;
            }
            if (!composed && mayCompose(unit))
                return -1;
            if (QChar::isHighSurrogate(unit) && i < size && QChar::isLowSurrogate(units[i]))
                ++i; // one character outside the page, one "?"
            bytes[length++] = encodeOne(unit);
        }
    }
    return length;
}

} // namespace

QString Cp1250::decode(const char* bytes, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    qsizetype i = 0;
    for (; i + runLength <= size; i += runLength)
        decodeRun(in + i, out + i);
    for (; i < size; ++i)
        out[i] = toUnicode[in[i]];
    return text;
}

QByteArray Cp1250::encode(const QString& text)
{
    QByteArray bytes;
    appendEncoded(bytes, text);
    return bytes;
}

void Cp1250::appendEncoded(QByteArray& out, const QString& text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    const qsizetype length = tryEncodeInto(text, out.data() + start);
    if (length >= 0) {
        out.truncate(start + length);
        return;
    }
    // Composing may lengthen the text: a few characters stand for two.
    const QString whole = composed(text);
    out.resize(start + whole.size());
    out.truncate(start + encodeAsItStands(whole, out.data() + start, true));
}

qsizetype Cp1250::tryEncodeInto(const QString& text, char* out)
{
    return encodeAsItStands(text, out, false);
}

bool Cp1250::holds(char32_t character)
{
    return character < 0x80 || (character < fromUnicodeSize && inPage(char16_t(character)));
}

QString Cp1250::composed(const QString& text)
{
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    if (std::none_of(units, units + text.size(), mayCompose))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

QString Cp1250::unencodable(const QString& text)
{
    QString found;
    QSet<char32_t> seen;
    const QString whole = composed(text);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const qsizetype start = i;
        char32_t character = whole.at(i).unicode();
        if (whole.at(i).isHighSurrogate() && i + 1 < whole.size() &&
            whole.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(whole.at(i), whole.at(i + 1));
            ++i;
        }
        const bool lost = character >= 0x80 && (character > 0xFFFF || !inPage(char16_t(character)));
        if (lost && !seen.contains(character)) {
            seen.insert(character);
            found += QStringView(whole).mid(start, i - start + 1);
        }
    }
    return found;
}
