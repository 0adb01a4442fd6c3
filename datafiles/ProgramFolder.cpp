#include "ProgramFolder.h"

#include "RuntimeError.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder::path()
{
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::switchTo(const QString& folder)
{
    // On systems with drive letters an absolute path carries its drive, so setting
    // the directory makes that drive current as well.
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        throw RuntimeError::pathNotFound(QDir::toNativeSeparators(folder));
}
