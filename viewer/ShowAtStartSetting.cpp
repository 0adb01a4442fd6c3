#include "ShowAtStartSetting.h"

#include "DataFileNames.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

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
    RecordWriter writer(DataFileNames::settings);
    writer.writeInteger(static_cast<qint16>(state));
    writer.close();
}
