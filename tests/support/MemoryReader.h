// SPDX-License-Identifier: MIT
#pragma once

#include "RecordReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// A record reader over bytes in memory, for tests and fuzz targets that need no file.
class MemoryReader {
public:
    explicit MemoryReader(const QByteArray& bytes, const QString& fileName = "zevodu.dat")
        : m_bytes(bytes)
        , m_buffer(&m_bytes)
        , m_reader(opened(m_buffer), fileName)
    {}

    RecordReader& reader() { return m_reader; }
    // How far the reader has taken the bytes from the buffer.
    qint64 position() const { return m_buffer.pos(); }
    qsizetype size() const { return m_bytes.size(); }

    // Every field, testing at-end before each read as the tip loaders do.
    static QStringList allFields(const QByteArray& bytes)
    {
        MemoryReader memory(bytes);
        QStringList fields;
        while (!memory.reader().atEnd())
            fields << memory.reader().readField().text();
        return fields;
    }

private:
    static QIODevice& opened(QBuffer& buffer)
    {
        buffer.open(QIODevice::ReadOnly);
        return buffer;
    }

    QByteArray m_bytes;
    QBuffer m_buffer;
    RecordReader m_reader;
};
