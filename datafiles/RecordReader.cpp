/*
 * Parses record fields from a device through m_buffer, with m_pos as the next unread byte. fill
 * reads a new chunk of up to 64 KiB only once m_pos reaches the buffer's end, so peek, the
 * scanners and readField all share one window, and a field may span several chunks. readField
 * skips leading spaces, reads either quoted text up to its closing quote or bare bytes up to a
 * comma or line end, then consumes one separator; the bytes are decoded by Cp1250.
 */
#include "RecordReader.h"

#include "Cp1250.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

RuntimeError openError(const QFile& file, const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!info.exists())
        return RuntimeError::fileNotFound(fileName, folder);
    if (info.isDir() || !info.isReadable())
        return RuntimeError::accessDenied(fileName, folder);
    return RuntimeError::deviceError(fileName, file.errorString());
}

} // namespace

RecordReader::RecordReader(const QString& fileName)
    : m_file(std::make_unique<QFile>(fileName))
    , m_device(m_file.get())
    , m_fileName(fileName)
{
    // A directory is refused before any open is tried; openError then reports it as access denied.
    if (QFileInfo(fileName).isDir() || !m_file->open(QIODevice::ReadOnly))
        throw openError(*m_file, fileName);
}

RecordReader::RecordReader(QIODevice& device, const QString& fileName)
    : m_device(&device)
    , m_fileName(fileName)
{}

RecordReader::~RecordReader() = default;

bool RecordReader::fill()
{
    // Unread bytes remain, so nothing is read and m_pos stays where it is.
    if (m_pos < m_buffer.size())
        return true;
    m_buffer.resize(chunkSize);
    const qint64 got = m_device->read(m_buffer.data(), chunkSize);
    if (got < 0)
        throw RuntimeError::deviceError(m_fileName, m_device->errorString());
    m_buffer.resize(got);
    m_pos = 0;
    // A read of zero bytes leaves the buffer empty, so every later call reads the device again and
    // returns false at its end.
    return got > 0;
}

int RecordReader::peek()
{
    // Casting to unsigned char keeps bytes above 0x7F positive, so -1 alone means the end.
    return fill() ? static_cast<unsigned char>(m_buffer.at(m_pos)) : -1;
}

bool RecordReader::atEnd()
{
    return peek() < 0;
}

void RecordReader::skipSpaces()
{
    while (peek() == ' ')
        ++m_pos;
}

QString RecordReader::takeQuotedText()
{
    // Most texts lie whole in the buffer: decode them from it without a copy.
    if (fill()) {
        const char* start = m_buffer.constData() + m_pos;
        // The fast path applies only when the closing quote lies in the current chunk; m_pos then
        // moves past the quote.
        if (const void* quote = std::memchr(start, '"', m_buffer.size() - m_pos)) {
            const qsizetype length = static_cast<const char*>(quote) - start;
            m_pos += length + 1;
            return Cp1250::decode(start, length);
        }
    }
    // Otherwise the text spans chunks and is gathered piece by piece; with no closing quote at
    // all, the rest of the device becomes the text.
    QByteArray bytes;
    while (fill()) {
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype left = m_buffer.size() - m_pos;
        const void* quote = std::memchr(start, '"', left);
        const qsizetype length = quote ? static_cast<const char*>(quote) - start : left;
        bytes.append(start, length);
        m_pos += length;
        if (quote) {
            ++m_pos;
            break;
        }
    }
    return Cp1250::decode(bytes);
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

QByteArray RecordReader::takeUntilSeparator()
{
    QByteArray bytes;
    while (fill()) {
        const qsizetype length = lengthToSeparator();
        bytes.append(m_buffer.constData() + m_pos, length);
        m_pos += length;
        // Stopping inside the buffer means a comma or line end was found; m_pos is left on it for
        // consumeSeparator.
        if (m_pos < m_buffer.size())
            break;
    }
    return bytes;
}

void RecordReader::skipToSeparator()
{
    // Anything between a closing quote and the separator is dropped: for "ab"x,1 the field is ab.
    if (m_pos < m_buffer.size() && isLineEnd(m_buffer.at(m_pos)))
        return;
    while (fill()) {
        m_pos += lengthToSeparator();
        if (m_pos < m_buffer.size())
            break;
    }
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
    // At the end of the device nothing is consumed, so atEnd then turns true.
    if (c == ',' || c == '\n') {
        ++m_pos;
    } else if (c == '\r') {
        ++m_pos;
        if (peek() == '\n')
            ++m_pos;
    }
}

RecordField RecordReader::readField()
{
    skipSpaces();
    const int first = peek();
    if (first < 0)
        throw RuntimeError::readPastEnd(m_fileName);
    if (first == '"') {
        ++m_pos;
        QString text = takeQuotedText();
        skipToSeparator();
        consumeSeparator();
        return RecordField(std::move(text), true);
    }
    QByteArray bytes = takeUntilSeparator();
    consumeSeparator();
    qsizetype length = bytes.size();
    // Only trailing spaces are dropped here, as skipSpaces took the leading ones: "  12 ," gives
    // "12".
    while (length > 0 && bytes.at(length - 1) == ' ')
        --length;
    bytes.truncate(length);
    return RecordField(Cp1250::decode(bytes), false);
}
