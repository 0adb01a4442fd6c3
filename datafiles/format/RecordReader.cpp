// SPDX-License-Identifier: MIT
#include "RecordReader.h"

#include "FileErrorCause.h"
#include "RegularFile.h"
#include "RuntimeError.h"
#include "TextEncoding.h"

#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 chunkSize = 64 * 1024;
constexpr const char* byteOrderMark = TextEncoding::byteOrderMark;
constexpr qsizetype byteOrderMarkSize = TextEncoding::byteOrderMarkSize;

// Bytes enough for the first characters of a field in either encoding: a UTF-8
// character of up to three bytes is one unit of text, one of four is two, and the
// last kept bytes may be the start of a character.
qsizetype bytesForCharacters(qsizetype characters)
{
    return characters >= (RecordReader::keepAll - 1) / 3 ? RecordReader::keepAll
                                                         : 3 * characters + 1;
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool endsLine(char byte, bool afterCr)
{
    return byte == '\r' || (byte == '\n' && !afterCr);
}

// Line ends among the bytes: every CR, and every LF that does not follow a CR.
// afterCr carries whether the byte before them was a CR, and is left for the next.
// It runs over every chunk until text is first skipped, so it takes blocks of a fixed
// length in a plain loop, which compilers turn into wide instructions: the block is a
// multiple of any vector's width, and short enough for a byte to count its line ends.
qint64 countLineEnds(const char* bytes, qsizetype size, bool& afterCr)
{
    constexpr qsizetype block = 240;
    if (size == 0)
        return 0;
    qint64 count = endsLine(bytes[0], afterCr) ? 1 : 0;
    qsizetype i = 1;
    for (; i + block <= size; i += block) {
        const char* here = bytes + i;
        unsigned char lineEnds = 0;
        for (qsizetype k = 0; k < block; ++k)
            lineEnds += (here[k] == '\r') | ((here[k] == '\n') & (here[k - 1] != '\r'));
        count += lineEnds;
    }
    for (; i < size; ++i)
        count += endsLine(bytes[i], bytes[i - 1] == '\r') ? 1 : 0;
    afterCr = bytes[size - 1] == '\r';
    return count;
}

} // namespace

RecordReader::RecordReader(const QString& fileName)
    : m_file(std::make_unique<RegularFile>(fileName))
    , m_fileName(fileName)
{}

RecordReader::RecordReader(QIODevice& device, const QString& fileName)
    : m_device(&device)
    , m_fileName(fileName)
{}

RecordReader::~RecordReader() = default;

qint64 RecordReader::readSome(char* data, qint64 size)
{
    const qint64 got = m_file ? m_file->read(data, size) : m_device->read(data, size);
    if (got < 0)
        throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(EIO));
    // Every byte read counts, the byte order mark's too.
    m_bytesRead.add(data, got);
    if (got == 0 && m_file && !m_stampAtEnd)
        m_stampAtEnd = m_file->stamp();
    return got;
}

bool RecordReader::fill()
{
    return m_pos < m_buffer.size() || refill();
}

bool RecordReader::refill()
{
    // A file read to its end is not asked again at every look past it.
    if (m_atEnd)
        return false;
    while (m_pos >= m_buffer.size()) {
        leaveChunk();
        m_buffer.resize(chunkSize);
        const qint64 got = readSome(m_buffer.data(), chunkSize);
        m_buffer.resize(got);
        m_pos = 0;
        if (got == 0) {
            m_atEnd = true;
            m_encoding.finish();
            return false;
        }
        if (m_atStart)
            skipByteOrderMark();
        m_encoding.add(m_buffer.constData() + m_pos, m_buffer.size() - m_pos);
        settleEncoding();
    }
    return true;
}

void RecordReader::settleEncoding()
{
    // However few bytes a read brings, the encoding is settled before any byte outside
    // ASCII is decoded.
    while (m_encoding.isSettling() && !m_atEnd) {
        const qsizetype size = m_buffer.size();
        m_buffer.resize(size + chunkSize);
        const qint64 got = readSome(m_buffer.data() + size, chunkSize);
        m_buffer.resize(size + got);
        m_atEnd = got == 0;
        m_encoding.add(m_buffer.constData() + size, got);
    }
    if (m_atEnd)
        m_encoding.finish();
}

QString RecordReader::decode(const char* bytes, qsizetype size, qsizetype keepAtMost) const
{
    QString text = m_encoding.decodePart(bytes, size);
    if (text.size() > keepAtMost)
        text.truncate(keepAtMost);
    return text;
}

void RecordReader::skipByteOrderMark()
{
    m_atStart = false;
    // A device may hand out the first bytes one at a time: gather the mark's length.
    while (m_buffer.size() < byteOrderMarkSize &&
           QByteArrayView(byteOrderMark, m_buffer.size()) == m_buffer) {
        char more[byteOrderMarkSize];
        const qint64 got = readSome(more, byteOrderMarkSize - m_buffer.size());
        if (got == 0) {
            m_atEnd = true;
            break;
        }
        m_buffer.append(more, got);
    }
    if (m_buffer.startsWith(QByteArrayView(byteOrderMark, byteOrderMarkSize))) {
        m_pos = byteOrderMarkSize;
        m_encoding.followsByteOrderMark();
    }
}

void RecordReader::leaveChunk()
{
    if (!m_firstLineWithSkippedText)
        m_lineEndsBefore += countLineEnds(m_buffer.constData(), m_buffer.size(), m_afterCr);
}

int RecordReader::peek()
{
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos)) : -1;
}

bool RecordReader::atEnd()
{
    if (m_pos < m_buffer.size() && m_buffer.at(m_pos) != ' ')
        return false;
    skipSpaces();
    return peek() < 0;
}

void RecordReader::skipSpaces()
{
    while (peek() == ' ')
        ++m_pos;
}

QString RecordReader::takeQuotedText(qsizetype keepAtMost)
{
    // Most texts lie whole in the buffer: decode them from it without a copy.
    if (fill()) {
        const char* start = m_buffer.constData() + m_pos;
        if (const void* quote = std::memchr(start, '"', m_buffer.size() - m_pos)) {
            const qsizetype length = static_cast<const char*>(quote) - start;
            m_pos += length + 1;
            return decode(start, std::min(length, bytesForCharacters(keepAtMost)), keepAtMost);
        }
    }
    const qsizetype keptBytes = bytesForCharacters(keepAtMost);
    QByteArray bytes;
    while (fill()) {
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype left = m_buffer.size() - m_pos;
        const void* quote = std::memchr(start, '"', left);
        const qsizetype length = quote ? static_cast<const char*>(quote) - start : left;
        bytes.append(start, std::min(length, keptBytes - bytes.size()));
        m_pos += length;
        if (quote) {
            ++m_pos;
            break;
        }
    }
    return decode(bytes.constData(), bytes.size(), keepAtMost);
}

qsizetype RecordReader::lengthToSeparator() const
{
    const char* start = m_buffer.constData() + m_pos;
    const qsizetype left = m_buffer.size() - m_pos;
    qsizetype length = 0;
    while (length < left && start[length] != ',' && !isLineEnd(start[length]))
        ++length;
    return length;
}

QByteArray RecordReader::takeUntilSeparator(qsizetype keptBytes)
{
    QByteArray bytes;
    // Whether a character other than a space lies past the kept part: then the kept
    // part's trailing spaces are inside the field and stay.
    bool moreAfterKept = false;
    while (fill()) {
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype length = lengthToSeparator();
        const qsizetype kept = std::min(length, keptBytes - bytes.size());
        bytes.append(start, kept);
        moreAfterKept = moreAfterKept ||
                        std::any_of(start + kept, start + length, [](char c) { return c != ' '; });
        m_pos += length;
        if (m_pos < m_buffer.size())
            break;
    }
    if (!moreAfterKept) {
        qsizetype length = bytes.size();
        while (length > 0 && bytes.at(length - 1) == ' ')
            --length;
        bytes.truncate(length);
    }
    return bytes;
}

void RecordReader::skipToSeparator()
{
    if (m_pos < m_buffer.size() && isLineEnd(m_buffer.at(m_pos)))
        return;
    while (fill()) {
        const qsizetype length = lengthToSeparator();
        if (!m_firstLineWithSkippedText)
            noteSkippedText(length);
        m_pos += length;
        if (m_pos < m_buffer.size())
            break;
    }
}

void RecordReader::noteSkippedText(qsizetype length)
{
    const char* start = m_buffer.constData() + m_pos;
    const char* skipped = std::find_if(start, start + length, [](char c) { return c != ' '; });
    if (skipped == start + length)
        return;
    bool afterCr = m_afterCr;
    m_firstLineWithSkippedText =
        1 + m_lineEndsBefore +
        countLineEnds(m_buffer.constData(), skipped - m_buffer.constData(), afterCr);
}

void RecordReader::consumeSeparator()
{
    // CR LF inside the buffer is by far the most common end of a record.
    if (m_pos + 1 < m_buffer.size() && m_buffer.at(m_pos) == '\r' &&
        m_buffer.at(m_pos + 1) == '\n') {
        m_pos += 2;
        return;
    }
    const int c = peek();
    if (c == ',' || c == '\n') {
        ++m_pos;
    } else if (c == '\r') {
        ++m_pos;
        if (peek() == '\n')
            ++m_pos;
    }
}

RecordField RecordReader::readField(qsizetype keepAtMost)
{
    // Every record the writer writes is a quoted text and CR LF, and most lie whole in
    // the buffer: those are taken in one look.
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    if (m_pos < size && data[m_pos] == '"') {
        const char* text = data + m_pos + 1;
        const auto* quote = static_cast<const char*>(std::memchr(text, '"', size - m_pos - 1));
        if (quote && quote + 2 < data + size && quote[1] == '\r' && quote[2] == '\n') {
            m_pos = quote + 3 - data;
            const qsizetype length =
                std::min(qsizetype(quote - text), bytesForCharacters(keepAtMost));
            return RecordField(decode(text, length, keepAtMost), true);
        }
    }
    skipSpaces();
    const int first = peek();
    if (first < 0)
        throw RuntimeError::readPastEnd(m_fileName);
    if (first == '"') {
        ++m_pos;
        QString text = takeQuotedText(keepAtMost);
        skipToSeparator();
        consumeSeparator();
        return RecordField(std::move(text), true);
    }
    const QByteArray bytes = takeUntilSeparator(bytesForCharacters(keepAtMost));
    consumeSeparator();
    return RecordField(decode(bytes.constData(), bytes.size(), keepAtMost), false);
}
