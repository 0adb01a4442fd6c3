// SPDX-License-Identifier: MIT
#pragma once

#include "SaveStrategy.h"

#include <QByteArray>
#include <memory>

class OldBytesKeeper;

// Writes the file itself, for a folder that refuses new files: on commit, after
// checking the disk has room, with the old bytes kept by the keeper until the write is
// complete, and written back if the write fails part way.
class InPlaceSave : public SaveStrategy {
public:
    // Opens the file at target (its real path) for reading and writing; nothing when it
    // cannot be. folder: the real path of the folder it was opened in.
    // Throws RuntimeError: NotRegularFile.
    static std::unique_ptr<InPlaceSave> open(const QString& fileName, const QByteArray& target,
                                             const QByteArray& folder,
                                             const OldBytesKeeper& keeper);
    ~InPlaceSave() override;

    // Holds the bytes until commit().
    void write(const char* data, qsizetype size) override;
    void commit() override;

private:
    InPlaceSave(const QString& fileName, int descriptor, const QByteArray& folder,
                const OldBytesKeeper& keeper);

    QByteArray readOldBytes();
    // Writes the bytes from the start and cuts the file to them; the error number, 0 if none.
    int replaceContent(const QByteArray& bytes);

    int m_descriptor;
    QByteArray m_folder;
    const OldBytesKeeper& m_keeper;
    QByteArray m_newBytes;
};
