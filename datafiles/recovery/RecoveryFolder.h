// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class OldBytesKeeper;
class RecordWriter;

// The user's own folder for what a save could not put where it belongs:
// $XDG_STATE_HOME/zevodu, by default ~/.local/state/zevodu. Each program folder has a
// subfolder of its own there, named by a hash of the folder's path, with a file
// "folder-programu.txt" in it that names the program folder. A recovery file is a data
// file in its own format, named with the date and time it was written; it is complete
// before it has a name, and it never takes the name of an earlier one.
class RecoveryFolder {
public:
    explicit RecoveryFolder(const FolderPath& programFolder);

    // $XDG_STATE_HOME/zevodu, or $HOME/.local/state/zevodu where XDG_STATE_HOME is unset
    // or not an absolute path; empty when no home folder is known either.
    static QByteArray stateFolder();
    // The program folder's own subfolder of the state folder; empty as stateFolder().
    const QByteArray& path() const { return m_path; }

    // Writes a new recovery file for the data file, holding what writeRecords writes,
    // and gives its full path. Throws RuntimeError when it cannot.
    QString keep(const QString& dataFileName,
                 const std::function<void(RecordWriter&)>& writeRecords);

    // What a program's start tells the user, if anything: the writes in place that were
    // cut short (interruptedWritesNotice()), and the recovery files of this program
    // folder that no start has told of yet, how many and where. Each is told once; the
    // files stay where they are. The full paths of the recovery files told of, oldest
    // first, go to keptFiles where it is given.
    std::optional<QString> noticeAtStart(QStringList* keptFiles = nullptr);
    // The writes in place of this program folder's data files that were cut short, and
    // where each file's old bytes are kept. Each is told once.
    std::optional<QString> interruptedWritesNotice();

    // Before a data file is written in place: keeps its bytes in a copy whose name says
    // that the write has begun, and gives the copy's full path. Throws RuntimeError when
    // it cannot.
    QString keepBeforeWritingInPlace(const QString& dataFileName, const QByteArray& bytes);
    // Once the write in place is complete, or undone: the copy goes.
    static void writtenInPlace(const QString& copyPath);
    // The two above for a save, in the recovery folder of the folder it writes in.
    static const OldBytesKeeper& oldBytesKeeper();

private:
    // Makes the subfolder where it is missing. Throws RuntimeError when it cannot.
    void make() const;
    // Makes a new file in the subfolder, named for the data file and the time with the
    // suffix after that name, by write (given the file's path); gives the path.
    QString newFile(const QString& dataFileName, const QString& suffix,
                    const std::function<void(const QString& path)>& write);
    // The notices of the writes in place among names that were cut short and are not
    // in toldBefore; the copies they tell of are added to copies.
    QStringList interruptedWrites(const QStringList& names, const QStringList& toldBefore,
                                  QStringList& copies) const;
    QStringList told() const;
    void addTold(const QStringList& names) const;
    QString displayPath() const;

    FolderPath m_programFolder;
    QByteArray m_path;
};
