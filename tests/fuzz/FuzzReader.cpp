// Arbitrary bytes as the tip file and as the setting file: the code page keeps every
// byte, reading always ends within the input, the deck keeps at most 100 tips, and
// the editor's load and save reach a fixed point after one round.
#include "Cp1250.h"
#include "FuzzCheck.h"
#include "RandomSource.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"
#include "TipDeck.h"
#include "TipList.h"

#include <QBuffer>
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
};

Fields readFields(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, "zevodu.dat");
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
    return fields;
}

void checkSetting(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, "zevodu.ini");
    try {
        const RecordField field = reader.readField();
        const qint16 value = field.toInt16();
        FUZZ_CHECK(field.text().trimmed().toInt() == value);
    } catch (const RuntimeError& error) {
        FUZZ_CHECK(error.kind() == RuntimeError::Kind::ReadPastEnd ||
                   error.kind() == RuntimeError::Kind::InvalidValue ||
                   error.kind() == RuntimeError::Kind::Overflow);
    }
}

void checkDeck(const QByteArray& bytes, const Fields& fields)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, "zevodu.dat");
    FixedRandom random;
    TipDeck deck(random, [] { return 0.0; });
    try {
        deck.load(reader);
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
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    RecordReader reader(in, "zevodu.dat");
    TipList list;
    try {
        list.load(reader);
    } catch (const RuntimeError&) {
    }
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    RecordWriter writer(out, "zevodu.dat");
    list.save(writer);
    writer.close();
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FUZZ_CHECK(Cp1250::encode(Cp1250::decode(bytes)) == bytes);

    const Fields fields = readFields(bytes);
    checkSetting(bytes);
    checkDeck(bytes, fields);

    // No tip is lost or cut: a straight quote from a bare field comes back typographic.
    QStringList expected;
    for (const QString& text : fields.texts)
        expected << TipList::withTypographicQuotes(text);
    const QByteArray saved = loadAndSave(bytes);
    FUZZ_CHECK(readFields(saved).texts == expected);
    FUZZ_CHECK(loadAndSave(saved) == saved);
    return 0;
}
