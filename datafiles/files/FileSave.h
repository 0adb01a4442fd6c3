// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

class OldBytesKeeper;
struct stat;

// Replaces one regular file with new bytes, all or nothing. The bytes go to a
// temporary file beside the file (after links), without a name until the save is
// complete where the file system allows, which takes the file's owner where
// it may, its group and its permissions, and replaces it only on commit(). Where the
// folder refuses new files but the file itself may be written, the file is written
// in place on commit(): after checking the disk has room, with the old bytes kept in
// the recovery folder until the write is complete, and written back if the write fails
// part way. Anything but a regular file is never replaced.
class FileSave {
public:
    enum class Creation {
        // The file is replaced, or made where there is none.
        ReplaceOrCreate,
        // The file is only ever made: a name taken by anything, even on commit(), fails
        // the save and keeps what has it.
        NewOnly,
        // The name itself is replaced, a link too, by a new file of the user's own: the
        // file a link leads to is never written.
        ReplaceName,
    };

    // Opens the file by name, relative to the current directory. A name that leads
    // through another user's link is written only as ReplaceName writes it. Without a
    // keeper for the old bytes, a file is never written in place.
    // Throws RuntimeError: PathNotFound, AccessDenied (also for such a link),
    // NotRegularFile or DeviceError (also for a name taken when only a new file may be
    // made).
    explicit FileSave(const QString& fileName, Creation creation = Creation::ReplaceOrCreate,
                      const OldBytesKeeper* keeper = nullptr);
    // Without commit(): the file stays as it was and no temporary file is left.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // Throws RuntimeError: DeviceError.
    void write(const char* data, qsizetype size);
    // Puts the written bytes in place of the file's, and syncs the folder so that the
    // new name lasts through a power cut. A replacement then removes what killed saves
    // of ours left in the folder.
    // Throws RuntimeError: NotRegularFile or DeviceError.
    void commit();

    // Writes the folder's names to the disk, as far as the system can.
    static void syncFolder(const QByteArray& folder);

private:
    void open(bool exists, const struct stat& status);
    // False, with errno set, when the folder refuses a new file but the file exists.
    bool openTemporary(bool fileExists);
    bool keepOwnerAndGroup(uid_t owner, gid_t group);
    // False when the file cannot be opened for reading and writing.
    bool openInPlace();
    void closeAndRemoveTemporary();
    // Gives the unnamed temporary file a name beside the file; false, with errno set,
    // when it cannot.
    bool nameTemporary();
    // Links the finished temporary file under a name, never replacing what has it; the
    // error number, 0 if none.
    int linkFinished(const QByteArray& path);
    void commitTemporary();
    void commitNew();
    void removeLeftovers();
    void commitInPlace();
    QByteArray readOldBytes();
    // Writes the bytes from the start and cuts the file to them; the error number, 0 if none.
    int replaceContent(const QByteArray& bytes);
    [[noreturn]] void fail(int error);

    QString m_fileName;
    Creation m_creation;
    const OldBytesKeeper* m_keeper;
    QByteArray m_target;
    // The real path of the folder the file was opened in, before links.
    QByteArray m_folder;
    QByteArray m_temporary;
    int m_descriptor = -1;
    bool m_inPlace = false;
    // The error that failed a step: nothing more is written after it.
    int m_error = 0;
    QByteArray m_newBytes;
};
