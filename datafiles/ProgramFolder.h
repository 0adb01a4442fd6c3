// SPDX-License-Identifier: MIT
#pragma once

#include "FolderLock.h"
#include "FolderPath.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RegularFile.h"

#include <optional>

class FileFingerprint;

// The folder that holds the programs and their data files. Every data file is reached
// through it: the folder is made current first and the file is then opened by its bare
// name, so that no caller can forget the switch, whatever directory is current by then.
class ProgramFolder {
public:
    // The folder of the running program, byte for byte as the file system names it.
    static FolderPath running();

    explicit ProgramFolder(FolderPath folder = FolderPath());

    const FolderPath& path() const { return m_folder; }

    // Each opens the data file in the folder, as its class opens a file by name.
    // Throws RuntimeError: PathNotFound when the folder cannot be made current, then
    // what the opening throws.
    RecordReader reader(const QString& fileName) const;
    RecordWriter writer(const QString& fileName) const;
    RegularFile file(const QString& fileName) const;
    // True when something by that name is in the folder, even if it cannot be read.
    // Throws RuntimeError: PathNotFound.
    bool has(const QString& fileName) const;
    // The folder's lock, for a check of a data file and its replacement: no other
    // program of ours that takes it comes in between. Throws RuntimeError as FolderLock.
    FolderLock lock() const;
    // The name of the data file of the folder that the path leads to (after links),
    // there or not; nothing for any other path.
    std::optional<QString> dataFileAt(const QString& path) const;
    // True when the data file still holds what known describes: nobody has written
    // it since (or made it, or removed it). Throws RuntimeError: PathNotFound.
    bool stillHolds(const QString& fileName, const FileFingerprint& known) const;

private:
    // Whether the path leads to this folder, after links.
    bool isThisFolder(const QString& path) const;
    // Throws RuntimeError: PathNotFound when the folder cannot be made current.
    void makeCurrent() const;

    FolderPath m_folder;
};
