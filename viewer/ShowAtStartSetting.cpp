#include "ShowAtStartSetting.h"

#include "DataFileNames.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <QFile>

std::optional<int> ShowAtStartSetting::read()
{
    try {
        RecordReader reader(DataFileNames::settings);
        const int state = reader.readField().toInt16(DataFileNames::settings);
        if (state >= 0 && state <= 2)
            return state;
    } catch (const RuntimeError&) {
    }
    return std::nullopt;
}

void ShowAtStartSetting::store(int state)
{
    // Setting the box at start stores the state it was set from: when the file holds
    // exactly that record, rewriting it (a new file, a sync and a rename, about half a
    // millisecond here, more on a slow disk) would change nothing at every start.
    const QByteArray record = QByteArray::number(state) + "\r\n";
    QFile current(DataFileNames::settings);
    if (current.open(QIODevice::ReadOnly) && current.read(record.size() + 1) == record)
        return;
    RecordWriter writer(DataFileNames::settings);
    writer.writeInteger(static_cast<qint16>(state));
    writer.close();
}
