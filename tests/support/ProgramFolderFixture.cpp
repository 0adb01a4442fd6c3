// SPDX-License-Identifier: MIT
#include "ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

// The current directory is saved before anything else can change it; both temporary folders are
// already made, being declared first.
ProgramFolderFixture::ProgramFolderFixture()
    : m_savedCurrent(QDir::currentPath())
{
    // A temporary folder that could not be made would send the test's files and state somewhere
    // else.
    if (!m_folder.isValid() || !m_state.isValid())
        throw std::runtime_error("no temporary folder");
    // Saved only when set, so the destructor can tell an unset variable from an empty one.
    if (qEnvironmentVariableIsSet("XDG_STATE_HOME"))
        m_savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    // The destructor's body runs before the members, so the process leaves the temporary folder
    // before it is removed.
    QDir::setCurrent(m_savedCurrent);
    if (m_savedState)
        qputenv("XDG_STATE_HOME", *m_savedState);
    else
        qunsetenv("XDG_STATE_HOME");
}

void ProgramFolderFixture::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    // A short write fails the same as one that cannot open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray ProgramFolderFixture::read(const QString& name) const
{
    QFile file(filePath(name));
    // A file that cannot be opened reads as "<missing>", which no empty file's bytes equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList ProgramFolderFixture::fileNames() const
{
    // Folders and hidden entries are listed too, so leftover temporary files show up.
    return QDir(path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}
