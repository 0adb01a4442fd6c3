/*
 * Writes records as lines ending in CR LF: texts in double quotes, encoded by Cp1250, and integers
 * bare. Lines collect in m_pending and reach the device once it holds 64 KiB, and in close, which
 * for a named file also commits the QSaveFile, so the target is replaced only after every write
 * succeeded.
 */
#include "RecordWriter.h"

#include "Cp1250.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qsizetype flushThreshold = 64 * 1024;

RuntimeError openError(const QSaveFile& file, const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    // The parent folder is checked first, so a missing folder is reported as not found rather than
    // as access denied.
    if (!QFileInfo(info.absolutePath()).isDir())
        return RuntimeError::pathNotFound(folder);
    if (info.isDir() || (info.exists() && !info.isWritable()) ||
        !QFileInfo(info.absolutePath()).isWritable())
        return RuntimeError::accessDenied(fileName, folder);
    return RuntimeError::deviceError(fileName, file.errorString());
}

} // namespace

RecordWriter::RecordWriter(const QString& fileName)
    : m_file(std::make_unique<QSaveFile>(fileName))
    , m_device(m_file.get())
    , m_fileName(fileName)
{
    // Twice the threshold leaves room for records appended beyond it before flushIfFull drains
    // them, so appends rarely grow the buffer.
    m_pending.reserve(2 * flushThreshold);
    // Unbuffered, so that a failing write fails at once: with its own buffer the save
    // file has been seen to commit an empty file after a write was refused.
    if (QFileInfo(fileName).isDir() || !m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw openError(*m_file, fileName);
}

RecordWriter::RecordWriter(QIODevice& device, const QString& fileName)
    : m_device(&device)
    , m_fileName(fileName)
{}

// A QSaveFile destroyed without commit() removes its temporary file.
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
    // A short write counts as a failure, and m_pending is kept.
    if (m_device->write(m_pending) != m_pending.size())
        throw RuntimeError::deviceError(m_fileName, m_device->errorString());
    m_pending.clear();
}

void RecordWriter::close()
{
    flush();
    // m_file is null for a caller's device, so close then only flushes; commit is not tried once
    // the file reports an error.
    if (m_file && (m_file->error() != QFileDevice::NoError || !m_file->commit()))
        throw RuntimeError::deviceError(m_fileName, m_file->errorString());
}
