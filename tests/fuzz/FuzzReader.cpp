// SPDX-License-Identifier: MIT
// Arbitrary bytes as the tip file and as the setting file: the code page keeps every
// byte, reading always ends within the input, the fields are those of the bytes read
// as Windows-1250 and their text is UTF-8 when the whole file is, the deck keeps at
// most 100 tips, and the editor's load and save reach a fixed point after one round.
#include "Cp1250.h"
#include "FuzzCheck.h"
#include "MemoryReader.h"
#include "MemoryWriter.h"
#include "RandomSource.h"
#include "RecordReader.h"
#include "RuntimeError.h"
#include "TextEncoding.h"
#include "TipDeck.h"
#include "TipFile.h"
#include "TipText.h"

#include <QStringList>
#include <cstdint>

namespace {

class FixedRandom : public RandomSource {
public:
    void seed(double) override {}
    double next() override { return 0.5; }
};

struct Fields {
    QStringList texts;
    bool complete = true;
    bool utf8 = false;
    bool foundNonUtf8 = false;
};

Fields readFields(const QByteArray& bytes)
{
    MemoryReader memory(bytes);
    RecordReader& reader = memory.reader();
    Fields fields;
    try {
        while (!reader.atEnd()) {
            fields.texts << reader.readField().text();
            // Every field takes at least one byte, so reading ends.
            FUZZ_CHECK(fields.texts.size() <= bytes.size());
        }
    } catch (const RuntimeError& error) {
        FUZZ_CHECK(error.kind() == RuntimeError::Kind::ReadPastEnd);
        fields.complete = false;
    }
    fields.utf8 = reader.readsUtf8();
    fields.foundNonUtf8 = reader.foundNonUtf8();
    return fields;
}

// The fields of the bytes as Windows-1250 text: a line holding one byte that no UTF-8
// character begins with, put before them, settles the reader on Windows-1250 and
// leaves every field where it was.
QStringList windows1250Fields(const QByteArray& bytes)
{
    const QByteArray mark(TextEncoding::byteOrderMark, TextEncoding::byteOrderMarkSize);
    QStringList texts =
        readFields("\xFF\n" + (bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes)).texts;
    FUZZ_CHECK(!texts.isEmpty() && texts.first() == Cp1250::decode("\xFF"));
    texts.removeFirst();
    return texts;
}

void checkEncoding(const QByteArray& bytes, const Fields& fields)
{
    const TextEncoding::FileText whole = TextEncoding::decodeFile(bytes);
    FUZZ_CHECK(fields.utf8 == (whole.encoding == TextEncoding::Encoding::Utf8) &&
               fields.foundNonUtf8 == whole.partlyUtf8);
    FUZZ_CHECK(!fields.foundNonUtf8 || fields.utf8);
    const QStringList plain = windows1250Fields(bytes);
    FUZZ_CHECK(plain.size() == fields.texts.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QByteArray fieldBytes = Cp1250::encode(plain.at(i));
        FUZZ_CHECK(fields.texts.at(i) ==
                   (fields.utf8
                        ? TextEncoding::decodeMixed(fieldBytes.constData(), fieldBytes.size())
                        : plain.at(i)));
    }
}

void checkSetting(const QByteArray& bytes)
{
    MemoryReader memory(bytes, "zevodu.ini");
    try {
        const RecordField field = memory.reader().readField();
        const qint16 value = field.toInt16("zevodu.ini");
        FUZZ_CHECK(field.text().trimmed().toDouble() == value);
    } catch (const RuntimeError& error) {
        FUZZ_CHECK(error.kind() == RuntimeError::Kind::ReadPastEnd ||
                   error.kind() == RuntimeError::Kind::InvalidValue ||
                   error.kind() == RuntimeError::Kind::Overflow);
    }
}

void checkDeck(const QByteArray& bytes, const Fields& fields)
{
    MemoryReader memory(bytes);
    FixedRandom random;
    TipDeck deck(random, [] { return 0.0; });
    try {
        deck.load(memory.reader());
    } catch (const RuntimeError&) {
        FUZZ_CHECK(!fields.complete);
    }
    FUZZ_CHECK(deck.tipCount() <= TipDeck::capacity);
    for (int slot = 1; slot <= deck.tipCount(); ++slot)
        FUZZ_CHECK(deck.tip(slot) == fields.texts.at(slot - 1));
    if (fields.complete)
        FUZZ_CHECK(deck.tipCount() == std::min<qsizetype>(fields.texts.size(), TipDeck::capacity));
    deck.pick();
    FUZZ_CHECK(deck.tipIndex() >= 1 && deck.tipIndex() <= std::max(1, deck.tipCount()));
}

// The editor's load of the bytes, then its save.
QByteArray loadAndSave(const QByteArray& bytes)
{
    MemoryReader memory(bytes);
    QStringList tips;
    try {
        TipFile::read(memory.reader(), tips);
    } catch (const RuntimeError&) {
    }
    MemoryWriter saved;
    TipFile::writeTips(saved.writer(), tips);
    return saved.closed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FUZZ_CHECK(Cp1250::encode(Cp1250::decode(bytes)) == bytes);

    const Fields fields = readFields(bytes);
    checkEncoding(bytes, fields);
    checkSetting(bytes);
    checkDeck(bytes, fields);

    // No tip is lost or cut: a straight quote from a bare field comes back typographic,
    // a character the code page lacks as "?". A save whose bytes happen to be UTF-8
    // reads back as UTF-8, by the rule.
    const QByteArray saved = loadAndSave(bytes);
    const Fields again = readFields(saved);
    if (!again.utf8) {
        QStringList expected;
        for (const QString& text : fields.texts)
            expected << Cp1250::storedForm(TipText::withTypographicQuotes(text));
        FUZZ_CHECK(again.texts == expected);
        FUZZ_CHECK(loadAndSave(saved) == saved);
    }
    return 0;
}
