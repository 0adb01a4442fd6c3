// SPDX-License-Identifier: MIT
#pragma once

#include "FileStamp.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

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

    // What stands against writing the file by name, as its user or another user left it.
    enum class WriteGuard {
        None,
        // The user's own word: the mode leaves the user no write bit (read as for a user
        // without privileges, so the superuser's own files too), or the file is immutable
        // or append-only.
        Protected,
        // The name leads through a symbolic link owned by someone other than the user or
        // the superuser: writing through it writes wherever that user pointed it.
        ForeignLink,
    };
    // Of the name, relative to the current directory; None for a name that is not there.
    static WriteGuard writeGuard(const QString& fileName);
    // Whether the name leads through a link of another user (see ForeignLink), even one
    // that leads nowhere yet.
    static bool leadsThroughForeignLink(const QByteArray& name);
    // Whether a link that owner made is the user's own to write through: the user's and
    // the superuser's are, as the kernel's rule for links in shared folders has it.
    static bool isOwnLink(uid_t owner, uid_t user) { return owner == user || owner == 0; }
    // Why a guarded file is not written, in Polish words to end a message with.
    static QString guardCause(WriteGuard guard);

    // Whether the name is a regular file itself, not a link to one.
    static bool isRegular(const QByteArray& name);
    // Whether the open file is a regular file.
    static bool isRegular(int descriptor);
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
