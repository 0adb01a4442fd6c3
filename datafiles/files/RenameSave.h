// SPDX-License-Identifier: MIT
#pragma once

#include "FileSave.h"
#include "SaveStrategy.h"

#include <QByteArray>

// Writes the new bytes to a temporary file beside the file, without a name where the
// file system allows, and renames it over the file on commit: a save killed at any
// moment leaves the old file or the new one, never a mix. In a folder that refuses
// removals it only makes new files, from a file without a name, as nothing it names
// there could go again.
class RenameSave : public SaveStrategy {
public:
    // target: the real path of the file to replace or make.
    RenameSave(const QString& fileName, const QByteArray& target, FileSave::Creation creation);
    // Without commit(): the temporary file goes.
    ~RenameSave() override;

    // Opens the temporary file; false, with errno set, when the folder refuses a new
    // file, or removals, but the file exists. Throws RuntimeError: PathNotFound,
    // AccessDenied (a new file where the folder refuses removals and the file system
    // has no files without a name) or as RegularFile::openError.
    bool openTemporary(bool fileExists);
    // Whether the folder refuses removals (FolderPath::refusesRemovals).
    bool removalsRefused() const { return m_removalsRefused; }
    // Gives the temporary file the file's owner where it may, and its group; false when
    // the group cannot be kept.
    bool keepOwnerAndGroup(uid_t owner, gid_t group);
    // Gives the temporary file the extended attributes of the file at the path, its
    // access control list among them; false, with errno set, where the file system
    // refuses one.
    bool keepAttributes(const QByteArray& file);
    // Gives the temporary file the file's permissions. Throws RuntimeError: DeviceError.
    void keepMode(mode_t mode);

    void write(const char* data, qsizetype size) override;
    // Puts the written bytes in place of the file's, and syncs the folder so that the
    // new name lasts through a power cut. A replacement then removes what killed saves
    // of ours left in the folder.
    void commit() override;

private:
    void closeAndRemoveTemporary();
    // Gives the unnamed temporary file a name beside the file; false, with errno set,
    // when it cannot.
    bool nameTemporary();
    // Links the finished temporary file under a name, never replacing what has it; the
    // error number, 0 if none.
    int linkFinished(const QByteArray& path);
    void commitReplacement();
    void commitNew();
    void removeLeftovers();

    FileSave::Creation m_creation;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    int m_descriptor = -1;
    bool m_removalsRefused;
};
