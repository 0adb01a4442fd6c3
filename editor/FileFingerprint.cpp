#include "FileFingerprint.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

FileFingerprint FileFingerprint::of(const QString& fileName)
{
    FileFingerprint print;
    const QFileInfo info(fileName);
    if (!info.exists())
        return print;
    print.m_state = State::Unreadable;
    // Never open what is not a regular file: a named pipe would block the editor.
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return print;
    // Only this run of the program compares fingerprints, so a fast hash with a fixed
    // seed serves; a file changed on purpose to fool it is not the danger here.
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunkSize);
        if (got < 0)
            return print;
        if (got == 0)
            break;
        print.m_hash = qHashBits(chunk.constData(), static_cast<size_t>(got), print.m_hash);
        print.m_size += got;
    }
    print.m_state = State::Read;
    return print;
}

bool FileFingerprint::operator==(const FileFingerprint& other) const
{
    return m_state == other.m_state && m_size == other.m_size && m_hash == other.m_hash;
}
