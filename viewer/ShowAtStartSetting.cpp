// SPDX-License-Identifier: MIT
#include "ShowAtStartSetting.h"

#include "DataFileNames.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"

#include <QBuffer>

namespace {

// The setting is one short record: more than this is never read.
constexpr qint64 readLimit = 64;

// The bytes store(state) puts in the file.
QByteArray storedRecord(int state)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    RecordWriter writer(buffer, DataFileNames::settings);
    writer.writeInteger(static_cast<qint16>(state));
    writer.close();
    return bytes;
}

// The first bytes of the file, or nothing when it cannot be read. Throws RuntimeError:
// NotRegularFile.
std::optional<QByteArray> readStart(const ProgramFolder& folder)
{
    try {
        return folder.file(DataFileNames::settings).readAtMost(readLimit);
    } catch (const RuntimeError& error) {
        if (error.kind() == RuntimeError::Kind::NotRegularFile)
            throw;
        return std::nullopt;
    }
}

} // namespace

std::optional<ShowAtStartSetting::Stored> ShowAtStartSetting::read(const ProgramFolder& folder)
{
    std::optional<QByteArray> start = readStart(folder);
    if (!start)
        return std::nullopt;
    QBuffer buffer(&*start);
    buffer.open(QIODevice::ReadOnly);
    try {
        RecordReader reader(buffer, DataFileNames::settings);
        const int state = reader.readField().toInt16(DataFileNames::settings);
        if (state < 0 || state > 2)
            return std::nullopt;
        return Stored{state, *start == storedRecord(state)};
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

void ShowAtStartSetting::store(const ProgramFolder& folder, int state)
{
    // The box's state is not worth overriding the user's protection, nor another user's
    // link: the viewer says so instead.
    const RegularFile::WriteGuard guard = folder.writeGuard(DataFileNames::settings);
    if (guard != RegularFile::WriteGuard::None)
        throw RuntimeError::accessDenied(DataFileNames::settings, folder.path().displayName(),
                                         RegularFile::guardCause(guard));
    RecordWriter writer = folder.writer(DataFileNames::settings);
    writer.writeInteger(static_cast<qint16>(state));
    writer.close();
}
