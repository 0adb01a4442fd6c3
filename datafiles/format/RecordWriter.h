// SPDX-License-Identifier: MIT
#pragma once

#include "ContentHash.h"
#include "FileSave.h"

#include <QByteArray>
#include <QString>
#include <memory>

class OldBytesKeeper;
class QIODevice;

// Writes records: a text between double quotes with nothing escaped, or a bare
// integer, each followed by CR LF. A file replaces the old one only when close()
// succeeds (see FileSave); a writer destroyed before that leaves the old file exactly
// as it was. Only a regular file (after links) or a new one is written.
class RecordWriter {
public:
    // Opens the file by name, relative to the current directory; keeper as FileSave's.
    // Throws RuntimeError: PathNotFound, AccessDenied, NotRegularFile or DeviceError.
    explicit RecordWriter(const QString& fileName,
                          FileSave::Creation creation = FileSave::Creation::ReplaceOrCreate,
                          const OldBytesKeeper* keeper = nullptr);
    // Writes to an open device owned by the caller; fileName is used in messages only.
    RecordWriter(QIODevice& device, const QString& fileName);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void writeText(const QString& text);
    void writeInteger(qint16 value);
    // Puts every written byte into the file.
    // Throws RuntimeError: NotRegularFile or DeviceError.
    void close();

    // Every byte written so far, as a hash; after close(), what the file holds.
    const ContentHash& bytesWritten() const { return m_bytesWritten; }

private:
    // Where the next size bytes go, writing out what is pending first if they do not fit.
    char* room(qsizetype size);
    void flush();

    std::unique_ptr<FileSave> m_file;
    QIODevice* m_device = nullptr;
    QString m_fileName;
    // Written records wait here until the buffer is full; its size is its room.
    QByteArray m_pending;
    qsizetype m_used = 0;
    ContentHash m_bytesWritten;
};
