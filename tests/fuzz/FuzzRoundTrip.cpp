// SPDX-License-Identifier: MIT
// Any list of texts, saved to a file and read back, is the list as the file can hold
// it: unchanged when every text is free of double quotes and inside the code page,
// unless the bytes written happen to be UTF-8, which reads back as UTF-8. Each text
// encodes as the platform's converter has it, and the characters said to become "?"
// are those that do.
#include "Cp1250.h"
#include "FuzzCheck.h"
#include "PlatformCp1250.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "SaveCalls.h"
#include "TextEncoding.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// The file each run saves and reads, through the programs' own save. The syncs are
// left out: no outcome here depends on them, and they would hold the runs to a few
// dozen a second.
const QString& fileName()
{
    static QTemporaryDir folder;
    static const QString name = [] {
        SaveCalls::inUse.fsync = [](int) { return 0; };
        return folder.filePath(QStringLiteral("zevodu.dat"));
    }();
    return name;
}

struct ReadBack {
    QStringList fields;
    bool utf8;
};

ReadBack savedAndReadBack(const QStringList& texts)
{
    RecordWriter writer(fileName());
    for (const QString& text : texts)
        writer.writeText(text);
    writer.close();
    RecordReader reader(fileName());
    QStringList fields;
    while (!reader.atEnd())
        fields << reader.readField().text();
    return {fields, reader.readsUtf8()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.isEmpty())
        return 0;
    // The first byte chooses how the rest becomes texts: UTF-8 reaches characters the
    // code page lacks, Windows-1250 reaches every character it has.
    const bool utf8 = bytes.at(0) & 1;
    QStringList texts;
    for (const QByteArray& part : bytes.mid(1).split('\0')) {
        QString text = utf8 ? QString::fromUtf8(part) : Cp1250::decode(part);
        texts << text.remove(u'"');
    }

    const auto [readBack, readAsUtf8] = savedAndReadBack(texts);

    FUZZ_CHECK(readBack.size() == texts.size());
    for (const QString& text : texts) {
        const QByteArray encoded = Cp1250::encode(text);
        FUZZ_CHECK(encoded == platformCp1250(text));
        const QList<uint> lostList = Cp1250::unencodable(text).toUcs4();
        const QSet<uint> lost(lostList.begin(), lostList.end());
        FUZZ_CHECK(lost.size() == lostList.size());
        const QList<uint> composed = Cp1250::composed(text).toUcs4();
        qsizetype lostCount = 0;
        for (uint character : composed)
            lostCount += lost.contains(character) ? 1 : 0;
        FUZZ_CHECK(encoded.count('?') == composed.count(uint('?')) + lostCount);
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray encoded = Cp1250::encode(texts.at(i));
        FUZZ_CHECK(readBack.at(i) ==
                   (readAsUtf8 ? TextEncoding::decodeMixed(encoded.constData(), encoded.size())
                               : Cp1250::storedForm(texts.at(i))));
        if (!utf8 && !readAsUtf8)
            FUZZ_CHECK(readBack.at(i) == texts.at(i));
    }
    return 0;
}
