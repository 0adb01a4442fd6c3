// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

// What the programs tell the user about loading and saving their files, beyond the
// errors' own messages (RuntimeError): each sentence is built here alone, names
// quoted as QuotedName quotes them.
class DataMessages {
public:
    // Out of memory. Plain bytes, for where nothing more can be allocated.
    static constexpr char outOfMemory[] = "Brak pamięci.";

    // A write in place not begun, as the old bytes could not be kept first (failure:
    // that error's message).
    static QString oldBytesNotKept(const QString& fileName, const QString& failure);
    // After a failed write in place (failure: its message) whose old bytes could not be
    // written back either: where they are kept.
    static QString oldBytesNotRestored(const QString& failure, const QString& copyPath);
    // A file brought in holds bytes that are no text (a fortune file's index, say).
    static QString notText(const QString& fileName);
    // Another program has held the folder's lock for longer than the wait.
    static QString folderBusy(const QString& folder, qint64 seconds);

    // Why an export may not replace a file: one of the programs' data files, a file of
    // the install, a program, or a file guarded against writing (cause: why, in words).
    static QString exportRefusesDataFile(const QString& dataFileName);
    static QString exportRefusesInstalledFile(const QString& fileName);
    static QString exportRefusesProgram(const QString& fileName);
    static QString exportRefusesGuardedFile(const QString& fileName, const QString& cause);

    // The recovery folder could not be made, for the cause given in words.
    static QString folderNotMade(const QString& folder, const QString& cause);
    // A copy could not be kept, as no home folder is known.
    static QString noHomeFolder();
    // A copy could not be kept in the folder, for the cause given in words.
    static QString copyNotKept(const QString& folder, const QString& cause);
    // A list went to no place at all: the recovery folder's failure, and that the
    // places after it failed too.
    static QString keptNowhere(const QString& failure);
    // The old bytes of a file to be written in place went to no place at all: the
    // recovery folder's failure, and that the places after it failed too.
    static QString copyKeptNowhere(const QString& failure);
    // Files with lists of tips that could not be saved in the program folder, left in
    // the recovery folder: one by its name, more by their number.
    static QString recoveryFileLeft(const QString& recoveryFolder, const QString& fileName,
                                    const QString& programFolder);
    static QString recoveryFilesLeft(const QString& recoveryFolder, qsizetype count,
                                     const QString& programFolder);
    // The same, left beside the data file they could not replace in the program folder.
    static QString recoveryFileBeside(const QString& programFolder, const QString& fileName,
                                      const QString& dataFileName);
    static QString recoveryFilesBeside(const QString& programFolder, qsizetype count,
                                       const QString& dataFileName);
    // A write in place of a data file that was cut short, and where its old bytes are.
    static QString writeInPlaceCut(const QString& dataFileName, const QString& programFolder,
                                   const QString& copyPath);
};
