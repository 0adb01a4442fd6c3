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
// before it has a name, it is the user's alone, and it never takes the name of an
// earlier one. Where the subfolder cannot take a list, the list goes to the next place
// that can: beside the data file in the program folder, the user's home folder, then a
// folder of the user's alone made for it under the temporary folder ($TMPDIR, by
// default /tmp), named "zevodu-" and six characters, which names the program folder as
// the subfolder does.
class RecoveryFolder {
public:
    explicit RecoveryFolder(const FolderPath& programFolder);

    // $XDG_STATE_HOME/zevodu, or $HOME/.local/state/zevodu where XDG_STATE_HOME is unset
    // or not an absolute path; empty when no home folder is known either.
    static QByteArray stateFolder();
    // The program folder's own subfolder of the state folder; empty as stateFolder().
    const QByteArray& path() const { return m_path; }

    // Writes a new recovery file for the data file, holding what writeRecords writes,
    // in the subfolder or the first place after it that takes it, and gives its full
    // path. Throws RuntimeError when no place takes it, with the subfolder's failure.
    QString keep(const QString& dataFileName,
                 const std::function<void(RecordWriter&)>& writeRecords);

    // What a program's start tells the user, if anything: the writes in place that were
    // cut short (interruptedWritesNotice()), and the recovery files of this program
    // folder that no start has told of yet, how many and where, those with lists of
    // tips that went to the places after the subfolder too. Each is told once, as far
    // as the subfolder can keep a note of it; the files stay where they are. The full
    // paths of the recovery files told of, oldest first, go to keptFiles where it is
    // given.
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
    // Makes a new file in the folder, named for the data file and the time with the
    // suffix after that name, by write (given the file's path); gives the path.
    static QString newFile(const QByteArray& folder, const QString& dataFileName,
                           const QString& suffix,
                           const std::function<void(const QString& path)>& write);
    // The same in a new folder of the user's alone under the temporary folder, which
    // names the program folder.
    QString newFileInTemporaryFolder(const QString& dataFileName,
                                     const std::function<void(const QString& path)>& write);
    // Writes the file that names the program folder into the folder, where it is missing.
    void nameProgramFolderIn(const QByteArray& folder) const;
    // The lists of tips of this program folder kept in the places after the subfolder,
    // by their full paths, for a start to tell of.
    QStringList keptElsewhere() const;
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
