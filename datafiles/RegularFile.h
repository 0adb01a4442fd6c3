// SPDX-License-Identifier: MIT
#pragma once

#include "FileStamp.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QString>

// A regular file open for reading. Only regular files are data files: a pipe would
// block the program for ever, a device such as /dev/zero would never end. Both are
// refused before anything is read from them.
class RegularFile {
public:
    // Opens the file by name, relative to the current directory, following links.
    // Throws RuntimeError: FileNotFound, AccessDenied, NotRegularFile or DeviceError.
    explicit RegularFile(const QString& fileName);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Reads up to size bytes; 0 at the end. Throws RuntimeError: DeviceError.
    qint64 read(char* data, qint64 size);
    // At most size bytes from the start, fewer when the file is shorter.
    QByteArray readAtMost(qint64 size);
    // Every byte of the file. Throws RuntimeError: DeviceError.
    QByteArray readAll();
    // The open file's stamp now, which proves nothing when the file changed within a
    // clock step before it was opened, or since; nothing when the system cannot tell.
    std::optional<FileStamp> stamp() const { return FileStamp::of(m_descriptor, m_openedAt); }

    // The file's name for the system: its bytes.
    static QByteArray systemName(const QString& fileName);
    // The folder a name lies in, for messages.
    static QString folderOf(const QString& fileName);
    // The error for a failed open or check of the named file, from the system's error
    // number: FileNotFound, AccessDenied, NotRegularFile or DeviceError.
    static RuntimeError openError(const QString& fileName, int error);

private:
    int m_descriptor = -1;
    QString m_fileName;
    timespec m_openedAt{};
};
