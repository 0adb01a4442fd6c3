// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A fresh temporary program folder, with the current directory put back afterwards
// so that a test which switches folders cannot leak that into the next one. The user's
// state folder (XDG_STATE_HOME) is a fresh temporary folder of its own meanwhile: no
// test writes the machine's.
class ProgramFolderFixture {
public:
    ProgramFolderFixture();
    ~ProgramFolderFixture();

    QString path() const { return m_folder.path(); }
    QString statePath() const { return m_state.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    // The file's bytes, or "<missing>".
    QByteArray read(const QString& name) const;
    QStringList fileNames() const;

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_state;
    QString m_savedCurrent;
    std::optional<QByteArray> m_savedState;
};
