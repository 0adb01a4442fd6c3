// SPDX-License-Identifier: MIT
#include "ProgramFolder.h"

#include "FileErrorCause.h"
#include "RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace {

// The running program's file as the kernel names it. Qt's own answer is text, and a
// name that is not valid UTF-8 does not survive the trip back to bytes.
QByteArray programFile()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
        return QFile::encodeName(QCoreApplication::applicationFilePath());
    return QByteArray(buffer, length);
}

} // namespace

FolderPath ProgramFolder::path()
{
    QByteArray file = programFile();
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return FolderPath();
    file.truncate(slash > 0 ? slash : 1);
    return FolderPath(file);
}

void ProgramFolder::switchTo(const FolderPath& folder)
{
    // On systems with drive letters an absolute path carries its drive, so setting
    // the directory makes that drive current as well.
    if (folder.isEmpty())
        throw RuntimeError::pathNotFound(folder.displayName(), FileErrorCause::of(ENOENT));
    if (::chdir(folder.bytes().constData()) != 0)
        throw RuntimeError::pathNotFound(folder.displayName(), FileErrorCause::of(errno));
}
