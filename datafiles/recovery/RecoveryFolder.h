// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

class OldBytesKeeper;
class RecordWriter;

// The user's own folder for what a save could not put where it belongs:
// $XDG_STATE_HOME/zevodu, by default ~/.local/state/zevodu. Each program folder has a
// subfolder of its own there, named by a hash of the folder's path, with a file
// "folder-programu.txt" in it that names the program folder. A recovery file is a data
// file in its own format, named with the date and time it was written; it is complete
// before it has a name, it is the user's alone, and it never takes the name of an
// earlier one. Where the subfolder cannot take a file, it goes to the next place that
// can: beside the data file in the program folder (lists of tips only), the user's home
// folder, where its name carries the hash after the data file's base name, as every
// program folder's files meet there, then a folder of the user's alone under the
// temporary folder ($TMPDIR, by default /tmp), named "zevodu-" and six characters,
// which names the program folder as the subfolder does; a program folder keeps to one
// such folder while it stays the user's alone.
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
    // folder that no start has told of yet, how many and where, in every place they may
    // have gone. Each is told once, as far as the subfolder can keep a note of it; the
    // files stay where they are. The full paths of the recovery files told of, oldest
    // first, go to keptFiles where it is given.
    std::optional<QString> noticeAtStart(QStringList* keptFiles = nullptr);
    // The writes in place of this program folder's data files that were cut short, and
    // where each file's old bytes are kept, in whichever place took them. Each is told
    // once.
    std::optional<QString> interruptedWritesNotice();

    // Before a data file is written in place: keeps its bytes in a copy whose name says
    // that the write has begun, in the subfolder or, where it cannot be, the home folder
    // or the temporary folder's place, and gives the copy's full path. Never beside the
    // file: a file is written in place where its folder takes no new file; nor where
    // nothing can be removed, as the copy would outlive the write. Throws RuntimeError
    // when no place takes it, with the subfolder's failure.
    QString keepBeforeWritingInPlace(const QString& dataFileName, const QByteArray& bytes);
    // Once the write in place is complete, or undone: the copy goes.
    static void writtenInPlace(const QString& copyPath);
    // The two above for a save, in the recovery folder of the folder it writes in.
    static const OldBytesKeeper& oldBytesKeeper();

private:
    // A file of this program folder that a start may tell of.
    struct KeptFile {
        QByteArray folder;
        QString name;
        QString dataFileName;
        // The time in its name, and the number a second file of that second got.
        QString time;
        int attempt = 1;
        // The process that wrote it, for the copy of a file written in place.
        std::optional<pid_t> writer;
        // How the note of the files told of names it.
        QString note;
    };

    // Makes the subfolder where it is missing. Throws RuntimeError when it cannot.
    void make() const;
    // Makes a new file in the folder, named for the data file, the tag (empty: none) and
    // the time with the suffix after that name, by write (given the file's path); gives
    // the path.
    static QString newFile(const QByteArray& folder, const QString& dataFileName,
                           const QByteArray& tag, const QString& suffix,
                           const std::function<void(const QString& path)>& write);
    // The same as keepIn does it, in this program folder's folder under the temporary
    // folder, or where there is none of the user's alone, in a new one.
    QString inTemporaryFolder(const std::function<QString(const QByteArray& folder)>& keepIn);
    // This program folder's folders under the temporary folder that are the user's alone.
    QList<QByteArray> ownTemporaryFolders() const;
    // Writes the file that names the program folder into the folder, where it is missing.
    void nameProgramFolderIn(const QByteArray& folder) const;
    // Every recovery file and copy of a file written in place of this program folder, in
    // every place, the subfolder first.
    QList<KeptFile> lookThrough() const;
    // The notices of the writes in place among the files that were cut short and are
    // not in toldBefore; their notes are added to toldNow.
    QStringList interruptedWrites(const QList<KeptFile>& files, const QStringList& toldBefore,
                                  QStringList& toldNow) const;
    QStringList told() const;
    void addTold(const QStringList& names) const;

    FolderPath m_programFolder;
    // The hash of the program folder's path, which names its subfolder.
    QByteArray m_tag;
    QByteArray m_path;
};
