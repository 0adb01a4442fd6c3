// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class OldBytesKeeper;
class SaveStrategy;
struct stat;

// Replaces one regular file with new bytes, all or nothing, so that no crash or full
// disk leaves half a file: by a temporary file renamed over it (RenameSave), or, where
// the folder refuses new files or removals, or the replacement could not take the
// file's group or extended attributes, in place with its old bytes kept until the write
// is complete (InPlaceSave). A replacement keeps the file's owner where it may, its
// group, mode and extended attributes (its access control list among them). Anything
// but a regular file is never replaced.
class FileSave {
public:
    enum class Creation {
        // The file is replaced, or made where there is none.
        ReplaceOrCreate,
        // The file is only ever made, the user's alone from its first moment, as it holds
        // a copy of the user's tips: a name taken by anything, even on commit(), fails
        // the save and keeps what has it.
        NewOnly,
        // The name itself is replaced, a link too, by a new file of the user's own: the
        // file a link leads to is never written.
        ReplaceName,
    };

    // Opens the file by name, relative to the current directory. A name that leads
    // through another user's link is written only as ReplaceName writes it. Without a
    // keeper for the old bytes, a file is never written in place.
    // Throws RuntimeError: PathNotFound, AccessDenied (also for such a link, and for a
    // file whose extended attributes a replacement cannot take, or in a folder that
    // refuses removals, where it cannot be written in place), NotRegularFile or
    // DeviceError (also for a name taken when only a new file may be made).
    explicit FileSave(const QString& fileName, Creation creation = Creation::ReplaceOrCreate,
                      const OldBytesKeeper* keeper = nullptr);
    // Without commit(): the file stays as it was and no temporary file is left.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // Throws RuntimeError: DeviceError.
    void write(const char* data, qsizetype size);
    // Puts the written bytes in place of the file's, its new name on the disk.
    // Throws RuntimeError: NotRegularFile or DeviceError.
    void commit();

    // Writes the folder's names to the disk, as far as the system can.
    static void syncFolder(const QByteArray& folder);

private:
    void open(bool exists, const struct stat& status);
    // The file written in place, where the keeper and the file allow it.
    bool openInPlace();

    QString m_fileName;
    Creation m_creation;
    const OldBytesKeeper* m_keeper;
    QByteArray m_target;
    // The real path of the folder the file was opened in, before links.
    QByteArray m_folder;
    std::unique_ptr<SaveStrategy> m_strategy;
};
