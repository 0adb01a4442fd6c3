// SPDX-License-Identifier: MIT
// The reader fed a few bytes at a time (one to seven, so that a read ends at every
// place) reads the same as from one whole buffer: the same fields, cut the same way,
// the same end, the same line of skipped text and the same encoding.
#include "FuzzCheck.h"
#include "MemoryReader.h"
#include "RecordReader.h"
#include "RuntimeError.h"
#include "ShortReadDevice.h"

#include <QStringList>
#include <cstdint>

namespace {

struct Reading {
    QStringList texts;
    QList<bool> quoted;
    bool complete = true;
    std::optional<qint64> skippedLine;
    bool utf8 = false;
    bool foundNonUtf8 = false;

    bool operator==(const Reading& other) const
    {
        return texts == other.texts && quoted == other.quoted && complete == other.complete &&
               skippedLine == other.skippedLine && utf8 == other.utf8 &&
               foundNonUtf8 == other.foundNonUtf8;
    }
};

// Every field, each cut to keep characters when keep is not negative; after the end,
// one more read must fail.
Reading readAll(RecordReader& reader, qsizetype keep)
{
    Reading reading;
    try {
        while (!reader.atEnd()) {
            const RecordField field = keep < 0 ? reader.readField() : reader.readField(keep);
            reading.texts << field.text();
            reading.quoted << field.isQuoted();
        }
        reader.readField();
        FUZZ_CHECK(false);
    } catch (const RuntimeError& error) {
        FUZZ_CHECK(error.kind() == RuntimeError::Kind::ReadPastEnd);
    }
    reading.skippedLine = reader.firstLineWithSkippedText();
    reading.utf8 = reader.readsUtf8();
    reading.foundNonUtf8 = reader.foundNonUtf8();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: how many of the next bytes give the read sizes, and how much
    // of each field to keep.
    const qsizetype sizeCount = 1 + data[0] % 8;
    const qsizetype keep = data[0] / 8 % 4 == 0 ? -1 : data[1] % 16;
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray sizes = all.mid(1, sizeCount);
    const QByteArray bytes = all.mid(1 + sizeCount);

    MemoryReader whole(bytes);
    const Reading expected = readAll(whole.reader(), -1);
    ShortReadDevice device(bytes, sizes);
    RecordReader reader(device, "zevodu.dat");
    const Reading got = readAll(reader, keep);
    if (keep < 0) {
        FUZZ_CHECK(got == expected);
        return 0;
    }
    FUZZ_CHECK(got.texts.size() == expected.texts.size());
    for (qsizetype i = 0; i < got.texts.size(); ++i)
        FUZZ_CHECK(got.texts.at(i) == expected.texts.at(i).left(keep));
    FUZZ_CHECK(got.quoted == expected.quoted);
    FUZZ_CHECK(got.skippedLine == expected.skippedLine);
    FUZZ_CHECK(got.utf8 == expected.utf8 && got.foundNonUtf8 == expected.foundNonUtf8);
    return 0;
}
