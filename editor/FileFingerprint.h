// SPDX-License-Identifier: MIT
#pragma once

#include "ContentHash.h"

#include <QString>
#include <QtGlobal>

// What a file held at one moment, to tell later whether someone changed it since:
// its content, by a hash of its bytes, not its time (a save of the same bytes is no
// change; a change within the time's resolution still is).
class FileFingerprint {
public:
    // The file as it is now, by name relative to the current directory. A missing
    // file, and one that is not a regular file or cannot be read, have fingerprints too.
    static FileFingerprint of(const QString& fileName);
    // A file that holds exactly these bytes: those read from it or written to it, so
    // that another writer coming in between cannot pass for them.
    static FileFingerprint of(const ContentHash& bytes);

    bool operator==(const FileFingerprint& other) const;
    bool operator!=(const FileFingerprint& other) const { return !(*this == other); }

private:
    enum class State { Missing, Unreadable, Read };

    State m_state = State::Missing;
    qint64 m_size = 0;
    size_t m_hash = 0;
};
