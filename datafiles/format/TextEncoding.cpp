// SPDX-License-Identifier: MIT
#include "TextEncoding.h"

#include "Cp1250.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t topBits = 0x8080808080808080u;

#if !defined(__SSE2__)
// True when one of the eight bytes may be below a space; never false when one is.
bool mayHoldBelowSpace(const unsigned char* bytes)
{
    constexpr std::uint64_t spaces = 0x2020202020202020u;
    const auto word = qFromUnaligned<std::uint64_t>(bytes);
    return ((word - spaces) & ~word & topBits) != 0;
}
#endif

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
// first, are ASCII.
#if defined(__SSE2__)
constexpr qsizetype asciiRun = 16;
qsizetype widenAscii(const unsigned char* bytes, char16_t* out)
{
    const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(run, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(run, zero));
    const auto outside = unsigned(_mm_movemask_epi8(run));
    return outside ? qCountTrailingZeroBits(outside) : asciiRun;
}
#else
constexpr qsizetype asciiRun = 8;
qsizetype widenAscii(const unsigned char* bytes, char16_t* out)
{
    for (qsizetype k = 0; k < asciiRun; ++k)
        out[k] = bytes[k];
    const std::uint64_t top = qFromLittleEndian<std::uint64_t>(bytes) & topBits;
    return top ? qCountTrailingZeroBits(top) / 8 : asciiRun;
}
#endif

// Characters that no Windows-1250 reading of Polish text explains: a Polish letter in
// its UTF-8 form, or a byte order mark past the start ("ď»ż" in Windows-1250).
bool isSureSign(char32_t character)
{
    if (character == 0xFEFF)
        return true;
    return character <= 0xFFFF &&
           QStringView(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(QChar(char16_t(character)));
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
    const QByteArrayView mark(TextEncoding::byteOrderMark, TextEncoding::byteOrderMarkSize);
    if (!bytes.startsWith(mark))
        return QString::fromUtf8(bytes);
    QString marks;
    while (bytes.startsWith(mark)) {
        marks += QChar(0xFEFF);
        bytes = bytes.sliced(mark.size());
    }
    return marks + QString::fromUtf8(bytes);
}

} // namespace

TextEncoding::FileText TextEncoding::decodeFile(QByteArrayView file)
{
    TextEncoding encoding;
    if (!encoding.settle(file))
        return {Cp1250::decode(file.data(), file.size()), Encoding::Windows1250, false};
    QString text(file.size(), Qt::Uninitialized);
    const qsizetype length =
        encoding.decodeValid(reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                             reinterpret_cast<char16_t*>(text.data()));
    if (length < 0 || !encoding.isPlausibleUtf8())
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
        const qsizetype length = encoding.decodeValid(bytes + start, end - start, text.data());
        if (length < 0)
            return false;
        if (!piece(QStringView(text.data(), length)))
            return false;
        start = end;
    }
    return encoding.isPlausibleUtf8();
}

bool TextEncoding::settle(QByteArrayView& file)
{
    const QByteArrayView mark(byteOrderMark, byteOrderMarkSize);
    if (file.startsWith(mark)) {
        followsByteOrderMark();
        file = file.sliced(mark.size());
    }
    // Only the bytes that settle the encoding are checked on their own: the rest of a
    // file in UTF-8 is checked as it is decoded, in one pass rather than two. Weighing
    // the settling bytes again then changes nothing, and a sure sign among them spares
    // the rest the weighing.
    const qsizetype settling =
        std::min(file.size(), firstOutsideAscii(reinterpret_cast<const unsigned char*>(file.data()),
                                                file.size()) +
                                  settlingLength);
    add(file.data(), settling);
    if (settling == file.size())
        finish();
    return settledOnUtf8();
}

TextEncoding::FileText TextEncoding::decodeLines(QByteArrayView file)
{
    FileText whole = decodeFile(file);
    if (!whole.partlyUtf8 && (whole.encoding == Encoding::Utf8 || !isMostlyUtf8(file)))
        return whole;
    const QByteArrayView mark(byteOrderMark, byteOrderMarkSize);
    const bool marked = file.startsWith(mark);
    if (marked)
        file = file.sliced(mark.size());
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
    const QByteArrayView mark(byteOrderMark, byteOrderMarkSize);
    if (file.startsWith(mark))
        file = file.sliced(mark.size());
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
        lines = {iso, Encoding::Iso8859_2, false, windows1250Letters > 0};
    else
        lines.guessed = isoLetters > 0 || windows1250Letters == 0;
    return lines;
}

bool TextEncoding::isText(QByteArrayView file)
{
    // Chat logs keep the odd colour or bell code, and are still text.
    const auto isControl = [](unsigned char value) {
        return value < 0x20 && value != '\t' && value != '\n' && value != '\f' && value != '\r';
    };
    // Most runs of bytes hold no byte below a space at all: only those that may are
    // looked at closer.
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const qsizetype size = file.size();
    qsizetype controls = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i belowSpace = _mm_set1_epi8(0x1F);
    for (; i + 16 <= size; i += 16) {
        const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(run, belowSpace), run);
        if (_mm_movemask_epi8(low) == 0)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(run, _mm_setzero_si128())) != 0)
            return false;
        const __m128i allowed =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(run, _mm_set1_epi8('\t')),
                                      _mm_cmpeq_epi8(run, _mm_set1_epi8('\n'))),
                         _mm_or_si128(_mm_cmpeq_epi8(run, _mm_set1_epi8('\f')),
                                      _mm_cmpeq_epi8(run, _mm_set1_epi8('\r'))));
        if (const auto mask = unsigned(_mm_movemask_epi8(_mm_andnot_si128(allowed, low))))
            controls += qPopulationCount(mask);
    }
#else
    if (file.contains('\0'))
        return false;
    for (; i + 8 <= size; i += 8) {
        if (!mayHoldBelowSpace(bytes + i))
            continue;
        for (qsizetype k = i; k < i + 8; ++k)
            controls += isControl(bytes[k]) ? 1 : 0;
    }
#endif
    for (; i < size; ++i) {
        if (bytes[i] == 0)
            return false;
        controls += isControl(bytes[i]) ? 1 : 0;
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
        if (const qsizetype length = sequenceAt(in + i, bytes.size() - i, character)) {
            polishLetters += isSureSign(character) ? 1 : 0;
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
        if (const qsizetype length = sequenceAt(in + i, size - i, character)) {
            text.append(QStringView(QChar::fromUcs4(character)));
            i += length;
        } else {
            text.append(Cp1250::decode(bytes + i, 1));
            ++i;
        }
    }
    return text;
}

qsizetype TextEncoding::sequenceAt(const unsigned char* bytes, qsizetype size, char32_t& character)
{
    TextEncoding sequence;
    qsizetype length = 0;
    while (length < size && sequence.take(bytes[length])) {
        ++length;
        if (sequence.m_wanted == 0) {
            character = sequence.m_character;
            return length;
        }
    }
    return 0;
}

bool TextEncoding::take(unsigned char byte)
{
    if (m_wanted > 0) {
        if (byte < m_low || byte > m_high)
            return false;
        --m_wanted;
        m_character = m_character << 6 | (byte & 0x3F);
        m_low = 0x80;
        m_high = 0xBF;
        return true;
    }
    m_character = byte;
    if (byte < 0x80)
        return true;
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_wanted = 1;
        m_character = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_wanted = 2;
        m_character = byte & 0x0F;
        m_low = byte == 0xE0 ? 0xA0 : 0x80;
        m_high = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_wanted = 3;
        m_character = byte & 0x07;
        m_low = byte == 0xF0 ? 0x90 : 0x80;
        m_high = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    return true;
}

qsizetype TextEncoding::decodeValid(const unsigned char* bytes, qsizetype size, char16_t* out)
{
    char16_t* const start = out;
    qsizetype i = 0;
    while (i < size) {
        // ASCII a run of bytes at a time. A character of several bytes needs as much
        // room as they, so all of the run fit, and those past the first outside ASCII
        // are written over.
        while (i + asciiRun <= size) {
            const qsizetype ascii = widenAscii(bytes + i, out);
            out += ascii;
            i += ascii;
            if (ascii < asciiRun)
                break;
        }
        if (i == size)
            break;
        const unsigned char lead = bytes[i];
        const qsizetype left = size - i;
        char32_t character = lead;
        if (lead < 0x80) {
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (left < 2 || (bytes[i + 1] & 0xC0) != 0x80)
                return -1;
            character = char32_t(lead & 0x1F) << 6 | char32_t(bytes[i + 1] & 0x3F);
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // No overlong forms, no surrogates.
            const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
            if (left < 3 || bytes[i + 1] < low || bytes[i + 1] > high ||
                (bytes[i + 2] & 0xC0) != 0x80)
                return -1;
            character = char32_t(lead & 0x0F) << 12 | char32_t(bytes[i + 1] & 0x3F) << 6 |
                        char32_t(bytes[i + 2] & 0x3F);
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            // No overlong forms, nothing past U+10FFFF.
            const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || bytes[i + 1] < low || bytes[i + 1] > high ||
                (bytes[i + 2] & 0xC0) != 0x80 || (bytes[i + 3] & 0xC0) != 0x80)
                return -1;
            character = char32_t(lead & 0x07) << 18 | char32_t(bytes[i + 1] & 0x3F) << 12 |
                        char32_t(bytes[i + 2] & 0x3F) << 6 | char32_t(bytes[i + 3] & 0x3F);
            i += 4;
        } else {
            return -1;
        }
        if (!m_sure)
            weigh(character);
        if (QChar::requiresSurrogates(character)) {
            *out++ = QChar::highSurrogate(character);
            *out++ = QChar::lowSurrogate(character);
        } else {
            *out++ = char16_t(character);
        }
    }
    return out - start;
}

bool TextEncoding::validate(const unsigned char* bytes, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        if (m_wanted == 0) {
            i += firstOutsideAscii(bytes + i, size - i);
            if (i == size)
                break;
            // Most letters of Polish text are two bytes: those are taken whole here,
            // as take() would take them byte by byte.
            const unsigned char lead = bytes[i];
            if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
                m_character = char32_t(lead & 0x1F) << 6 | char32_t(bytes[i + 1] & 0x3F);
                i += 2;
                if (!m_sure)
                    weigh(m_character);
                continue;
            }
        }
        if (!take(bytes[i]))
            return false;
        ++i;
        // Once sure, only validity counts, at full speed.
        if (m_wanted == 0 && !m_sure)
            weigh(m_character);
    }
    return true;
}

void TextEncoding::weigh(char32_t character)
{
    if (isSureSign(character))
        m_sure = true;
    else if (!Cp1250::holds(character))
        m_allInCodePage = false;
}

bool TextEncoding::isPlausibleUtf8() const
{
    return m_sure || m_allInCodePage;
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
    if (m_state == State::Settling) {
        const qsizetype part = std::min(size, m_settlingLeft);
        if (!validate(in, part)) {
            m_state = State::Windows1250;
            return;
        }
        m_settlingLeft -= part;
        if (m_settlingLeft > 0)
            return;
        m_state = isPlausibleUtf8() ? State::Utf8 : State::Windows1250;
        in += part;
        size -= part;
    }
    if (m_state == State::Utf8 && !m_broken && (!validate(in, size) || !isPlausibleUtf8()))
        m_broken = true;
}

void TextEncoding::finish()
{
    // A character cut off by the end is no valid UTF-8.
    if (m_state == State::Settling)
        m_state = m_wanted == 0 && isPlausibleUtf8() ? State::Utf8 : State::Windows1250;
    else if (m_state == State::Utf8 && m_wanted > 0)
        m_broken = true;
}

QString TextEncoding::decodeAsUtf8(const char* bytes, qsizetype size) const
{
    return m_broken ? decodeMixed(bytes, size) : fromValidUtf8(QByteArrayView(bytes, size));
}
