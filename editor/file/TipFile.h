// SPDX-License-Identifier: MIT
#pragma once

#include "FileFingerprint.h"
#include "FolderPath.h"
#include "ProgramFolder.h"
#include "SavePolicy.h"

#include <QString>
#include <QStringList>
#include <optional>

class TipList;

// The editor's tie to "zevodu.dat" in the program folder: it loads the file into the
// list, knows what the file held when the editor last read or wrote it, and writes the
// list back where the save policy lets it.
class TipFile {
public:
    explicit TipFile(const FolderPath& programFolder);
    TipFile(const TipFile&) = delete;
    TipFile& operator=(const TipFile&) = delete;

    const ProgramFolder& folder() const { return m_folder; }

    // What the start found: the tips the list starts with, what kept it from reading
    // the file in full (a missing file is no problem), what to tell of the file's
    // encoding, and the lists kept in recovery files since the last start.
    struct Loaded {
        QStringList tips;
        std::optional<QString> problem;
        std::optional<QString> encoding;
        // What the recovery folder tells at start, and the recovery files it names,
        // oldest first.
        std::optional<QString> recovered;
        QStringList keptFiles;
    };

    // Loads the file into the list as the list starts (TipList::start), bare fields with
    // typographic quotes for their straight ones. The problem stays loadProblem() from
    // then on. An error that is not the file's (no memory, also none left for the list
    // box of the tips read: TipListRoom) is thrown, after the tips read so far are put
    // in the list and the file counts as not read in full.
    Loaded load(TipList& tips);
    // Appends the tips of the reader as load() takes them. Throws RuntimeError; the
    // tips read so far stay.
    static void read(RecordReader& reader, QStringList& tips);
    // Writes the tips as records.
    static void writeTips(RecordWriter& writer, const QStringList& tips);

    // What kept the start from reading the file in full, until the list replaces it.
    const std::optional<QString>& loadProblem() const { return m_loadProblem; }
    // The characters read from the file that the tips hold and the file's code page
    // cannot, which a save would write as "?"; empty when there are none, also once the
    // list replaced the file.
    QString charactersLost(const QStringList& tips) const;

    // Replaces the file with the tips where the policy lets the list do so on this
    // road, and says what it decided: Replace when the file now holds the tips.
    // Throws RuntimeError when the save fails; the old file is then left as it was.
    SavePolicy::Verdict saveIfAllowed(const QStringList& tips, SavePolicy::Road road);
    // Replaces the file with the tips, whatever it holds now (the user said so): a
    // write-protected file keeps its mode, and is not asked about again while it holds
    // what the list wrote; another user's link is replaced by a file, and what it led
    // to is left as it was. Throws RuntimeError; the old file is then left as it was.
    void replace(const QStringList& tips);
    // The save where nobody can be asked: where the list may not replace the file, or
    // replacing it fails, the file is left as it is and the list kept in a recovery
    // file of the user's own. Returns the line for standard error when the file was not
    // replaced, which names that recovery file.
    std::optional<QString> saveUnattended(const QStringList& tips);
    // Keeps the tips in a recovery file of the user's own, the file left as it is, and
    // gives the line for standard error: why (cause, as a clause) and where they are
    // kept, or why they could not be.
    QString keepBeside(const QStringList& tips, const QString& cause);
    // Whether the file still holds what the editor last read or wrote. Throws
    // RuntimeError: PathNotFound.
    SavePolicy::FileNow fileNow() const;

private:
    // Reads the file into loaded; throws what load() throws.
    void readFile(Loaded& loaded);
    void write(const QStringList& tips, RegularFile::WriteGuard guard);

    ProgramFolder m_folder;
    FileFingerprint m_known;
    // The user said to replace the file although it is write-protected.
    bool m_protectionAccepted = false;
    // The file was read with characters the list cannot write back, and the list has
    // not replaced it since.
    bool m_readUnstorable = false;
    std::optional<QString> m_loadProblem;
};
