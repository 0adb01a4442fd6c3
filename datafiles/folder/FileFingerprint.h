// SPDX-License-Identifier: MIT
#pragma once

#include "ContentHash.h"
#include "FileStamp.h"

#include <QString>
#include <QtGlobal>

class RecordReader;
class RecordWriter;

// What a data file held when this program last read it or wrote it, to tell later
// whether someone else has written it since: by its content (a save of the same bytes
// is no change). A file read to its end also leaves its stamp: while the file still
// bears it, nobody has written it, and it need not be read again.
class FileFingerprint {
public:
    // No file: what is known of a file that was not there or could not be read.
    FileFingerprint() = default;
    // The file as the reader found it, once read to its end; bytes read by this reader
    // only, so that another writer coming in between cannot pass for them.
    static FileFingerprint of(const RecordReader& reader);
    // The file as the writer left it, once closed. Without a stamp: the file's change
    // time is that write's, just now, which a write by someone else right after could
    // share, so the file is read again.
    static FileFingerprint of(const RecordWriter& writer);

    // True when the file, by name relative to the current directory, still is what
    // this fingerprint knows: the same bytes, or still missing. A file that is not a
    // regular file or cannot be read is never the same.
    bool describes(const QString& fileName) const;

    bool operator==(const FileFingerprint& other) const;

private:
    enum class State { Missing, Unreadable, Read };

    static FileFingerprint of(const ContentHash& bytes);
    static FileFingerprint ofFile(const QString& fileName);

    State m_state = State::Missing;
    qint64 m_size = 0;
    size_t m_hash = 0;
    std::optional<FileStamp> m_stamp;
};
