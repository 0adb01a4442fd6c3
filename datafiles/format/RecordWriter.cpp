// SPDX-License-Identifier: MIT
#include "RecordWriter.h"

#include "Cp1250.h"
#include "FileErrorCause.h"
#include "FileSave.h"
#include "RuntimeError.h"

#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Chunk size of the pending buffer; a record longer than this grows the buffer to its own size
// instead.
constexpr qsizetype bufferSize = 64 * 1024;
} // namespace

RecordWriter::RecordWriter(const QString& fileName, FileSave::Creation creation,
                           const OldBytesKeeper* keeper)
    : m_file(std::make_unique<FileSave>(fileName, creation, keeper))
    , m_fileName(fileName)
{}

RecordWriter::RecordWriter(QIODevice& device, const QString& fileName)
    : m_device(&device)
    , m_fileName(fileName)
{}

RecordWriter::~RecordWriter() = default;

void RecordWriter::writeText(const QString& text)
{
    // Two quotes and CR LF around the text's bytes, of which there are at most as many
    // as its characters, unless it needs composing.
    char* out = room(text.size() + 4);
    *out++ = '"';
    const qsizetype length = Cp1250::tryEncodeInto(text, out);
    if (length < 0) {
        const QByteArray bytes = Cp1250::encode(text);
        // room may flush or resize, so the pointer it returns can differ; the first opening quote
        // was never counted in m_used, so it is simply written again there.
        out = room(bytes.size() + 4);
        *out++ = '"';
        std::memcpy(out, bytes.constData(), size_t(bytes.size()));
        out += bytes.size();
    } else {
        out += length;
    }
    std::memcpy(out, "\"\r\n", 3);
    // Counted from the pointer, as the encoded length is known only now: with m_used 10 and two
    // bytes of text, 10 + 1 + 2 + 3 gives 16.
    m_used = out + 3 - m_pending.constData();
}

void RecordWriter::writeInteger(qint16 value)
{
    // A qint16 takes at most six bytes, as "-32768" does.
    const QByteArray digits = QByteArray::number(value);
    char* out = room(digits.size() + 2);
    std::memcpy(out, digits.constData(), size_t(digits.size()));
    std::memcpy(out + digits.size(), "\r\n", 2);
    m_used += digits.size() + 2;
}

char* RecordWriter::room(qsizetype size)
{
    if (m_pending.size() - m_used < size) {
        flush();
        // Reached only after flush, so growing loses nothing pending.
        if (m_pending.size() < size)
            m_pending.resize(std::max(size, bufferSize));
    }
    return m_pending.data() + m_used;
}

void RecordWriter::flush()
{
    if (m_used == 0)
        return;
    m_bytesWritten.add(m_pending.constData(), m_used);
    if (m_file)
        m_file->write(m_pending.constData(), m_used);
    else if (m_device->write(m_pending.constData(), m_used) != m_used)
        throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(EIO));
    m_used = 0;
}

void RecordWriter::close()
{
    flush();
    // Committed only after the last bytes are flushed; a device is left to its owner.
    if (m_file)
        m_file->commit();
}
