// SPDX-License-Identifier: MIT
#include "ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// The current directory is saved before any test can switch it.
ProgramFolderFixture::ProgramFolderFixture()
    : m_savedCurrent(QDir::currentPath())
{
    if (!m_folder.isValid())
        throw std::runtime_error("no temporary folder");
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    // Runs before the QTemporaryDir member is destroyed, so the current directory is moved back
    // before the folder is deleted.
    QDir::setCurrent(m_savedCurrent);
}

void ProgramFolderFixture::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    // A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray ProgramFolderFixture::read(const QString& name) const
{
    QFile file(filePath(name));
    // A missing file reads as the text "<missing>", so a comparison prints it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList ProgramFolderFixture::fileNames() const
{
    // Folders and hidden entries are listed too, so leftovers of any kind show up.
    return QDir(path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}
