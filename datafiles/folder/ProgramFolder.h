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

    // Each opens the data file in the folder, as its class opens a file by name; a
    // writer keeps the old bytes of a write in place in the recovery folder.
    // Throws RuntimeError: PathNotFound when the folder cannot be made current, then
    // what the opening throws.
    RecordReader reader(const QString& fileName) const;
    RecordWriter writer(const QString& fileName,
                        FileSave::Creation creation = FileSave::Creation::ReplaceOrCreate) const;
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
    // What stands against writing the data file (RegularFile::writeGuard).
    // Throws RuntimeError: PathNotFound.
    RegularFile::WriteGuard writeGuard(const QString& fileName) const;
    // Why an export of the editor's may not replace the file at the path (after links),
    // as a sentence naming the file: the folder's data files and what the install put
    // in the folder are no export's to replace, nor a program anywhere, nor a file
    // guarded against writing. Nothing where it may.
    std::optional<QString> refusesExportTo(const QString& path) const;
    // True when the data file still holds what known describes: nobody has written
    // it since (or made it, or removed it). Throws RuntimeError: PathNotFound.
    bool stillHolds(const QString& fileName, const FileFingerprint& known) const;

private:
    // Whether the path names the file of this folder at the relative name: the same
    // file where both are there, else the same name in the same folder, after links.
    bool isFolderFile(const QString& path, const QByteArray& relativeName) const;
    // The files the install put in the folder, by their names relative to it.
    QList<QByteArray> installedFiles() const;
    // Throws RuntimeError: PathNotFound when the folder cannot be made current.
    void makeCurrent() const;

    FolderPath m_folder;
};
