// Any list of texts, written and read back, is the list as the file can hold it:
// unchanged when every text is free of double quotes and inside the code page.
#include "Cp1250.h"
#include "FuzzCheck.h"
#include "MemoryReader.h"
#include "MemoryWriter.h"

#include <QStringList>
#include <cstdint>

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

    const QStringList readBack = MemoryReader::allFields(MemoryWriter::texts(texts));

    FUZZ_CHECK(readBack.size() == texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        FUZZ_CHECK(readBack.at(i) == Cp1250::storedForm(texts.at(i)));
        if (!utf8)
            FUZZ_CHECK(readBack.at(i) == texts.at(i));
    }
    return 0;
}
