// SPDX-License-Identifier: MIT
#include "RecordWriter.h"

#include "Cp1250.h"
#include "FileErrorCause.h"
#include "FileSave.h"
#include "RuntimeError.h"

#include <QIODevice>
#include <cerrno>

namespace {
constexpr qsizetype flushThreshold = 64 * 1024;
} // namespace

RecordWriter::RecordWriter(const QString& fileName, FileSave::Creation creation,
                           const OldBytesKeeper* keeper)
    : m_file(std::make_unique<FileSave>(fileName, creation, keeper))
    , m_fileName(fileName)
{
    m_pending.reserve(2 * flushThreshold);
}

RecordWriter::RecordWriter(QIODevice& device, const QString& fileName)
    : m_device(&device)
    , m_fileName(fileName)
{}

RecordWriter::~RecordWriter() = default;

void RecordWriter::writeText(const QString& text)
{
    m_pending.append('"');
    Cp1250::appendEncoded(m_pending, text);
    m_pending.append("\"\r\n", 3);
    flushIfFull();
}

void RecordWriter::writeInteger(qint16 value)
{
    m_pending.append(QByteArray::number(value));
    m_pending.append("\r\n", 2);
    flushIfFull();
}

void RecordWriter::flushIfFull()
{
    if (m_pending.size() >= flushThreshold)
        flush();
}

void RecordWriter::flush()
{
    if (m_pending.isEmpty())
        return;
    m_bytesWritten.add(m_pending.constData(), m_pending.size());
    if (m_file)
        m_file->write(m_pending.constData(), m_pending.size());
    else if (m_device->write(m_pending) != m_pending.size())
        throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(EIO));
    // Emptied, not cleared: the buffer keeps its room for the next records.
    m_pending.truncate(0);
}

void RecordWriter::close()
{
    flush();
    if (m_file)
        m_file->commit();
}
