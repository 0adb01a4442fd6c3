// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include "FileErrorCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const QString& fileName)
    : m_fileName(fileName)
    , m_openedAt(FileStamp::now())
{
    const QByteArray name = systemName(fileName);
    // Checked before opening, as opening a pipe for reading waits for a writer; and
    // opened without waiting, in case a pipe took the name in between.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw openError(fileName, errno);
    // stat follows links, so a link to a regular file is accepted.
    if (!S_ISREG(status.st_mode))
        throw RuntimeError::notRegularFile(fileName, folderOf(fileName));
    m_descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_descriptor < 0)
        throw openError(fileName, errno);
    // The open descriptor is checked again, as the name may have been replaced after stat; it is
    // closed here because a constructor that throws runs no destructor.
    if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(m_descriptor);
        throw RuntimeError::notRegularFile(fileName, folderOf(fileName));
    }
}

RegularFile::~RegularFile()
{
    ::close(m_descriptor);
}

qint64 RegularFile::read(char* data, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(m_descriptor, data, static_cast<size_t>(size));
        if (got >= 0)
            return got;
        // A read cut short by a signal is retried, and any other error is thrown.
        if (errno != EINTR)
            throw RuntimeError::deviceError(m_fileName, FileErrorCause::of(errno));
    }
}

QByteArray RegularFile::readAtMost(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 length = 0;
    while (length < size) {
        const qint64 got = read(bytes.data() + length, size - length);
        // The file ended early: for a 10-byte file and size 16, the bytes are cut to 10.
        if (got == 0)
            break;
        length += got;
    }
    bytes.truncate(length);
    return bytes;
}

QByteArray RegularFile::readAll()
{
    QByteArray bytes;
    char chunk[64 * 1024];
    // The loop ends when read returns 0 at the end of the file.
    while (const qint64 got = read(chunk, sizeof chunk))
        bytes.append(chunk, got);
    return bytes;
}

QByteArray RegularFile::systemName(const QString& fileName)
{
    return QFile::encodeName(fileName);
}

QString RegularFile::folderOf(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

RuntimeError RegularFile::openError(const QString& fileName, int error)
{
    switch (error) {
    case ENOENT:
        return RuntimeError::fileNotFound(fileName, folderOf(fileName));
    case EACCES:
    // EPERM is reported like EACCES.
    case EPERM:
        return RuntimeError::accessDenied(fileName, folderOf(fileName), FileErrorCause::of(error));
    case EISDIR:
        return RuntimeError::notRegularFile(fileName, folderOf(fileName));
    default:
        return RuntimeError::deviceError(fileName, FileErrorCause::of(error));
    }
}
