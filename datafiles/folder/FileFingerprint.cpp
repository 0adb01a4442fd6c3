// SPDX-License-Identifier: MIT
#include "FileFingerprint.h"

#include "RecordReader.h"
#include "RecordWriter.h"
#include "RegularFile.h"
#include "RuntimeError.h"

#include <QByteArray>

// Builds fingerprints from a reader, a writer, or a file read in 64 KiB chunks, each reduced to a
// state, a size and a content hash. describes first trusts a stamp the file still bears, and
// otherwise reads the file again and compares those three.
FileFingerprint FileFingerprint::of(const RecordReader& reader)
{
    FileFingerprint print = of(reader.bytesRead());
    print.m_stamp = reader.stampAtEnd();
    return print;
}

FileFingerprint FileFingerprint::of(const RecordWriter& writer)
{
    return of(writer.bytesWritten());
}

bool FileFingerprint::describes(const QString& fileName) const
{
    if (m_stamp) {
        const std::optional<FileStamp> now = FileStamp::ofName(RegularFile::systemName(fileName));
        if (now && m_stamp->stillDescribes(*now))
            return true;
    }
    // Equality ignores the stamp, so a fresh read of unchanged bytes still matches after the stamp
    // has stopped matching.
    return ofFile(fileName) == *this;
}

FileFingerprint FileFingerprint::ofFile(const QString& fileName)
{
    FileFingerprint print;
    try {
        // Only a regular file is read: a named pipe would block the editor.
        RegularFile file(fileName);
        constexpr qint64 chunkSize = 64 * 1024;
        QByteArray chunk(chunkSize, Qt::Uninitialized);
        ContentHash bytes;
        while (const qint64 got = file.read(chunk.data(), chunkSize))
            bytes.add(chunk.constData(), got);
        return of(bytes);
    } catch (const RuntimeError& error) {
        // A missing file stays Missing, so the fingerprint matches one taken while the file was
        // absent; any other failure, a non-regular file among them, leaves it Unreadable.
        if (error.kind() != RuntimeError::Kind::FileNotFound)
            print.m_state = State::Unreadable;
    }
    return print;
}

FileFingerprint FileFingerprint::of(const ContentHash& bytes)
{
    FileFingerprint print;
    print.m_state = State::Read;
    print.m_size = bytes.size();
    print.m_hash = bytes.value();
    return print;
}

bool FileFingerprint::operator==(const FileFingerprint& other) const
{
    return m_state == other.m_state && m_size == other.m_size && m_hash == other.m_hash;
}
