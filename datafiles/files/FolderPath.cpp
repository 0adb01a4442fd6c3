// SPDX-License-Identifier: MIT
#include "FolderPath.h"

#include "InodeFlags.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

FolderPath::FolderPath(const QString& path)
    : m_bytes(QFile::encodeName(path))
{}

FolderPath::FolderPath(QByteArray bytes)
    : m_bytes(std::move(bytes))
{}

QString FolderPath::displayName() const
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Bytes that are not valid UTF-8 decode to replacement characters, which then show as "?".
    QString name = utf8.decode(m_bytes);
    name.replace(QChar::ReplacementCharacter, u'?');
    return QDir::toNativeSeparators(name);
}

QByteArray FolderPath::partOf(const QByteArray& filePath)
{
    const qsizetype slash = filePath.lastIndexOf('/');
    // For example, "/etc/x" gives "/etc", "/x" gives "/" (slash at 0), and "x" gives ".".
    return slash > 0 ? filePath.left(slash) : slash == 0 ? "/" : ".";
}

std::optional<QByteArray> FolderPath::resolved(const QByteArray& path)
{
    char real[PATH_MAX];
    // realpath fails for a path that does not exist, so callers get nothing or, through real(),
    // the path as given.
    if (!::realpath(path.constData(), real))
        return std::nullopt;
    return QByteArray(real);
}

QByteArray FolderPath::real(const QByteArray& path)
{
    return resolved(path).value_or(path);
}

bool FolderPath::refusesRemovals(const QByteArray& folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is taken as allowing removals.
    if (descriptor < 0)
        return false;
    const bool refuses = InodeFlags::immutableOrAppendOnly(descriptor);
    ::close(descriptor);
    return refuses;
}
