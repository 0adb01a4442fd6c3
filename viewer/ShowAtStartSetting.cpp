#include "ShowAtStartSetting.h"

#include "DataFileNames.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <QBuffer>
#include <QFile>

namespace {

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

} // namespace

std::optional<ShowAtStartSetting::Stored> ShowAtStartSetting::read()
{
    QFile file(DataFileNames::settings);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        RecordReader reader(file, DataFileNames::settings);
        const int state = reader.readField().toInt16(DataFileNames::settings);
        if (state < 0 || state > 2)
            return std::nullopt;
        const QByteArray record = storedRecord(state);
        return Stored{state, file.seek(0) && file.read(record.size() + 1) == record};
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

void ShowAtStartSetting::store(int state)
{
    RecordWriter writer(DataFileNames::settings);
    writer.writeInteger(static_cast<qint16>(state));
    writer.close();
}
