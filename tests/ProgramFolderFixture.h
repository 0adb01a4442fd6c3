// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh temporary program folder, with the current directory put back afterwards
// so that a test which switches folders cannot leak that into the next one.
class ProgramFolderFixture {
public:
    ProgramFolderFixture();
    ~ProgramFolderFixture();

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    // The file's bytes, or "<missing>".
    QByteArray read(const QString& name) const;
    QStringList fileNames() const;

private:
    QTemporaryDir m_folder;
    QString m_savedCurrent;
};
