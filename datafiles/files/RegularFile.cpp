// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include "ExtendedAttributes.h"
#include "FileErrorCause.h"
#include "InodeFlags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Links lead on to links at most this deep, as the kernel allows.
constexpr int linkHops = 40;

bool isOwnGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 &&
           std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The write permission that the file's access control list gives the user, as the
// kernel picks the entry for a user without privileges: the owner's, the user's own
// named entry, else the file's group and the named groups the user is in (any of them
// may let write), else everyone else's; a named entry and the groups' only as far as the
// mask lets. Nothing where the file has no list.
std::optional<bool> listLetsUserWrite(const QByteArray& name, const struct stat& status)
{
    enum Kind : quint32 {
        owner = 0x01,
        user = 0x02,
        ownGroup = 0x04,
        group = 0x08,
        mask = 0x10,
        others = 0x20,
    };
    // A version, then for each entry its kind, permissions and id, little-endian.
    constexpr qsizetype headerSize = 4;
    constexpr qsizetype entrySize = 8;
    const std::optional<QByteArray> list =
        ExtendedAttributes::value(name, "system.posix_acl_access");
    if (!list || list->size() < headerSize || (list->size() - headerSize) % entrySize != 0)
        return std::nullopt;
    const auto number = [&list](qsizetype at, int length) {
        quint32 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | quint8(list->at(at + i));
        return value;
    };
    constexpr quint32 write = 2;
    quint32 maskBits = 7;
    std::optional<bool> named;
    bool inGroup = false;
    bool groupWrites = false;
    bool othersWrite = false;
    for (qsizetype at = headerSize; at < list->size(); at += entrySize) {
        const quint32 kind = number(at, 2);
        const bool writes = number(at + 2, 2) & write;
        const quint32 id = number(at + 4, 4);
        if (kind == owner && status.st_uid == ::geteuid())
            return writes;
        if (kind == user && id == ::geteuid())
            named = writes;
        if ((kind == ownGroup && isOwnGroup(status.st_gid)) || (kind == group && isOwnGroup(id))) {
            inGroup = true;
            groupWrites = groupWrites || writes;
        }
        if (kind == mask)
            maskBits = number(at + 2, 2);
        if (kind == others)
            othersWrite = writes;
    }
    const bool maskWrites = maskBits & write;
    if (named)
        return *named && maskWrites;
    return inGroup ? groupWrites && maskWrites : othersWrite;
}

// The write bit of the class the user falls in, as the kernel picks it for a user
// without privileges, from the access control list where the file has one. The
// superuser may write anything: access() would say yes to every file, while the bits
// still say what the file's owner wants.
bool letsUserWrite(const QByteArray& name, const struct stat& status)
{
    if (const std::optional<bool> list = listLetsUserWrite(name, status))
        return *list;
    if (status.st_uid == ::geteuid())
        return status.st_mode & S_IWUSR;
    if (isOwnGroup(status.st_gid))
        return status.st_mode & S_IWGRP;
    return status.st_mode & S_IWOTH;
}

// Only a regular file is opened to ask: opening a device can act on it.
bool immutableOrAppendOnly(const QByteArray& name)
{
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool guarded =
        RegularFile::isRegular(descriptor) && InodeFlags::immutableOrAppendOnly(descriptor);
    ::close(descriptor);
    return guarded;
}

} // namespace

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
    if (!S_ISREG(status.st_mode))
        throw RuntimeError::notRegularFile(fileName, folderOf(fileName));
    m_descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_descriptor < 0)
        throw openError(fileName, errno);
    if (!isRegular(m_descriptor)) {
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
        if (got == 0)
            break;
        length += got;
    }
    bytes.truncate(length);
    return bytes;
}

QByteArray RegularFile::readAll()
{
    // Read straight into the array, grown as it fills: a file of many megabytes is
    // not copied once more, chunk by chunk, on its way in.
    constexpr qsizetype chunk = 64 * 1024;
    QByteArray bytes;
    qsizetype size = 0;
    for (;;) {
        if (bytes.size() - size < chunk)
            bytes.resize(std::max(size + chunk, 2 * bytes.size()));
        const qint64 got = read(bytes.data() + size, bytes.size() - size);
        if (got == 0)
            break;
        size += got;
    }
    bytes.resize(size);
    return bytes;
}

RegularFile::WriteGuard RegularFile::writeGuard(const QString& fileName)
{
    const QByteArray name = systemName(fileName);
    if (leadsThroughForeignLink(name))
        return WriteGuard::ForeignLink;
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return WriteGuard::None;
    return !letsUserWrite(name, status) || immutableOrAppendOnly(name) ? WriteGuard::Protected
                                                                       : WriteGuard::None;
}

bool RegularFile::leadsThroughForeignLink(const QByteArray& name)
{
    // The kernel's own rule for links in shared folders, for every folder: a link
    // another user made is followed for reading, never for writing.
    QByteArray path = name;
    for (int hop = 0; hop < linkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return false;
        if (!isOwnLink(status.st_uid, ::geteuid()))
            return true;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length <= 0 || length >= static_cast<ssize_t>(sizeof target))
            return false;
        const QByteArray next(target, length);
        const qsizetype slash = path.lastIndexOf('/');
        path = next.startsWith('/') || slash < 0 ? next : path.left(slash + 1) + next;
    }
    return false;
}

QString RegularFile::guardCause(WriteGuard guard)
{
    switch (guard) {
    case WriteGuard::Protected:
        return FileErrorCause::protectedFile();
    case WriteGuard::ForeignLink:
        return FileErrorCause::foreignLink();
    case WriteGuard::None:
        break;
    }
    return QString();
}

bool RegularFile::isRegular(const QByteArray& name)
{
    struct stat status {};
    return ::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool RegularFile::isRegular(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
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
    case EPERM:
        return RuntimeError::accessDenied(fileName, folderOf(fileName), FileErrorCause::of(error));
    case EISDIR:
        return RuntimeError::notRegularFile(fileName, folderOf(fileName));
    default:
        return RuntimeError::deviceError(fileName, FileErrorCause::of(error));
    }
}
