// SPDX-License-Identifier: MIT
#pragma once

#include "RecordWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// A record writer into memory, for tests and fuzz targets that need no file.
class MemoryWriter {
public:
    explicit MemoryWriter(const QString& fileName = "zevodu.dat")
        : m_buffer(&m_bytes)
        , m_writer(opened(m_buffer), fileName)
    {}

    RecordWriter& writer() { return m_writer; }
    // Closes the writer and gives what it wrote.
    QByteArray closed()
    {
        m_writer.close();
        return m_bytes;
    }

    // The bytes of the texts written as records, one after another.
    static QByteArray texts(const QStringList& texts)
    {
        MemoryWriter memory;
        for (const QString& text : texts)
            memory.writer().writeText(text);
        return memory.closed();
    }

private:
    static QIODevice& opened(QBuffer& buffer)
    {
        buffer.open(QIODevice::WriteOnly);
        return buffer;
    }

    QByteArray m_bytes;
    QBuffer m_buffer;
    RecordWriter m_writer;
};
