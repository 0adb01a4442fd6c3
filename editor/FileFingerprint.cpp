// SPDX-License-Identifier: MIT
#include "FileFingerprint.h"

#include <QFile>
#include <QFileInfo>

FileFingerprint FileFingerprint::of(const QString& fileName)
{
    // The default state is Missing with size and hash zero, and that is what comes back when
    // nothing exists at the name.
    FileFingerprint print;
    const QFileInfo info(fileName);
    if (!info.exists())
        return print;
    // From here every early return yields Unreadable: something exists, but its bytes were not all
    // read.
    print.m_state = State::Unreadable;
    // Never open what is not a regular file: a named pipe would block the editor.
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return print;
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    ContentHash bytes;
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunkSize);
        // A read error midway also gives Unreadable, never a fingerprint of the bytes read so far.
        if (got < 0)
            return print;
        if (got == 0)
            break;
        bytes.add(chunk.constData(), got);
    }
    return of(bytes);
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
    // Two Missing or two Unreadable fingerprints are always equal, since their size and hash both
    // stay zero.
    return m_state == other.m_state && m_size == other.m_size && m_hash == other.m_hash;
}
