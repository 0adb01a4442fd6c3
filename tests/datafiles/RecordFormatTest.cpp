// SPDX-License-Identifier: MIT
#include "AddressSpaceLimit.h"
#include "ContentHash.h"
#include "Cp1250.h"
#include "MemoryReader.h"
#include "MemoryWriter.h"
#include "PlatformCp1250.h"
#include "RecordReader.h"
#include "RuntimeError.h"
#include "ShortReadDevice.h"
#include "TextEncoding.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Returns every field of the bytes in file order, read in one pass through MemoryReader, so that
// the table tests can compare whole field lists.
QStringList readAll(const QByteArray& bytes)
{
    return MemoryReader::allFields(bytes);
}

// Returns the bytes a writer produces for the texts, one quoted field per text. The tests feed
// them back to the reader to check round trips.
QByteArray written(const QStringList& texts)
{
    return MemoryWriter::texts(texts);
}

// One row of the reader table: a label printed when a check fails, the input bytes, and the fields
// expected in file order.
struct ReaderCase {
    const char* name;
    QByteArray bytes;
    QStringList fields;
};

// Each row is read twice: once from memory and once through a device that hands out only a few
// bytes per read. Whatever the reader carries between reads (an open quote, half a byte order
// mark, a CR still waiting for its LF) must give the same fields both ways.
TEST(RecordReader, ReadsFieldsAsTheFormatSays)
{
    const ReaderCase cases[] = {
        {"comma inside quotes", "\"a, b\"\r\n", {"a, b"}},
        {"quote ends the text", "\"say \"hi\" now\"\r\n", {"say "}},
        {"a doubled quote is no escape: it ends the text", "\"a\"\"b\"\r\n\"c\"", {"a", "c"}},
        {"empty text", "\"\"\r\n", {""}},
        {"last record without line end", "\"one\"\r\n\"two\"", {"one", "two"}},
        {"unclosed quote runs to the end", "\"open", {"open"}},
        {"bare comma splits a line", "left,right\r\n", {"left", "right"}},
        {"spaces before a field, trailing spaces dropped", "  word   \r\n", {"word"}},
        {"spaces inside quotes kept", "\" x \"\r\n", {" x "}},
        {"blank line is one empty field", "\"a\"\r\n\r\n\"b\"\r\n", {"a", "", "b"}},
        {"lone LF ends a line", "\"a\"\n\"b\"\n", {"a", "b"}},
        {"lone CR ends a line", "\"a\"\r\"b\"\r", {"a", "b"}},
        {"text after closing quote skipped", "\"a\"junk,\"b\"\r\n", {"a", "b"}},
        {"numbers kept as written", "007\r\n-1.50\r\n", {"007", "-1.50"}},
        {"empty file", "", {}},
        {"spaces after the last line end are the end", "\"a\"\r\n   ", {"a"}},
        {"spaces after the last record are the end", "\"a\"   ", {"a"}},
        {"only spaces", "    ", {}},
        {"a line of spaces before more is an empty field", "\"a\"\r\n  \r\n\"b\"", {"a", "", "b"}},
        {"a final blank line is one empty field", "\"a\"\r\n\r\n", {"a", ""}},
        {"byte order mark skipped", "\xEF\xBB\xBF\"a\"\r\n", {"a"}},
        {"byte order mark before a bare field", "\xEF\xBB\xBFword", {"word"}},
        {"byte order mark alone", "\xEF\xBB\xBF", {}},
        {"half a byte order mark is text", "\xEF\xBB", {"\u010F\u00BB"}},
        {"byte order mark only at the start",
         "\"a\"\r\n\xEF\xBB\xBF\r\n\xBF",
         {"a", "\u010F\u00BB\u017C", "\u017C"}},
        {"UTF-8", "\"\xC5\xBC\xC3\xB3\xC5\x82w\"\r\nx", {"\u017C\u00F3\u0142w", "x"}},
        {"UTF-8 after a byte order mark", "\xEF\xBB\xBF\xE2\x82\xAC", {"\u20AC"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.bytes), c.fields) << c.name;
        // The same through reads of one to seven bytes: a read ends at every place.
        ShortReadDevice device(c.bytes, "\x00\x03\x01\x06\x02\x05\x04");
        // The name given to the reader is the one its errors mention, as ReadingAtTheEndFails
        // checks.
        RecordReader reader(device, "zevodu.dat");
        QStringList fields;
        while (!reader.atEnd())
            fields << reader.readField().text();
        EXPECT_EQ(fields, c.fields) << c.name << " in short reads";
        // The editor tells a file changed by someone else by the hash of what it read.
        ContentHash whole;
        whole.add(c.bytes.constData(), c.bytes.size());
        // bytesRead covers every byte pulled from the device, including the byte order mark and
        // trailing spaces. So its size must equal the input's size and its hash the hash of the
        // whole input.
        EXPECT_EQ(reader.bytesRead().size(), c.bytes.size()) << c.name;
        EXPECT_EQ(reader.bytesRead().value(), whole.value()) << c.name;
        // Once seen, the end is not asked for again at every look past it.
        EXPECT_EQ(device.readsAtTheEnd(), 1) << c.name;
    }
}

// readField(keep) must return the first keep characters of what readField() returns, for keep from
// 0 to 8, over quoted, bare, trimmed, junk-tailed and multi-byte UTF-8 fields.
TEST(RecordReader, KeptPartIsTheStartOfTheWholeField)
{
    const QByteArray inputs[] = {
        "\"abcdef\"\r\n",
        "abcdef\r\n",
        "ab   \r\n",
        "ab   cd\r\n",
        "  ab  c  ,x",
        "\"ab\" junk\r\n",
        "\"abc",
        "a",
        // UTF-8: characters of two, three and four bytes (the last two units of text).
        "\"\xE2\x82\xAC\xF0\x9F\x98\x80\xC5\xBC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\"",
        "\xE2\x82\xAC\xE2\x82\xAC \xE2\x82\xAC  \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\r\n",
    };
    for (const QByteArray& input : inputs) {
        for (qsizetype keep = 0; keep <= 8; ++keep) {
            // Each side gets a fresh reader, so the two reads never share a position.
            const QString whole = MemoryReader(input).reader().readField().text();
            EXPECT_EQ(MemoryReader(input).reader().readField(keep).text(), whole.left(keep))
                << input.constData() << " keeping " << keep;
        }
    }
    // After a 3,000,000-character field is cut to 2000, the next read must give "next". So the
    // reader skips the other 2,998,000 characters instead of stopping at the cut.
    MemoryReader memory(written({QString(3000000, u'ż'), "next"}));
    EXPECT_EQ(memory.reader().readField(2000).text(), QString(2000, u'ż'));
    EXPECT_EQ(memory.reader().readField(2000).text(), "next");
}

// A tip as long as the device likes, made as it is read: a quote, the letters, a
// quote, then one more record.
class LongTipDevice : public QIODevice {
public:
    // Opened here without a buffer, so every read of the reader reaches readData and QIODevice
    // keeps no copy of the bytes.
    explicit LongTipDevice(qint64 letters)
        : m_letters(letters)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Being sequential, the device offers the reader no seeking and no size, only reads forward.
    bool isSequential() const override { return true; }

protected:
    // Each byte is made from m_pos: position 0 is the opening quote, positions 1 to m_letters are
    // 'x', and the rest come from tail. With 3 letters, total is 1 + 3 + 11 = 15; position 4 is
    // tail.at(0), the closing quote, and position 14 is tail.at(10), the last LF.
    qint64 readData(char* data, qint64 maxSize) override
    {
        static const QByteArray tail = "\"\r\n\"next\"\r\n";
        const qint64 total = 1 + m_letters + tail.size();
        qint64 size = 0;
        for (; size < maxSize && m_pos < total; ++size, ++m_pos) {
            data[size] = m_pos == 0           ? '"'
                         : m_pos <= m_letters ? 'x'
                                              : tail.at(m_pos - 1 - m_letters);
        }
        // Returns 0 once m_pos reaches total, which QIODevice takes as the end of the data.
        return size;
    }
    // Every write is refused; the device only supplies bytes.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Number of 'x' letters between the two quotes of the first field.
    qint64 m_letters;
    // Count of bytes handed out so far; it only grows, so the stream is never repeated.
    qint64 m_pos = 0;
};

// Reading a tip far larger than the memory allowed, keeping its start only, must not
// need memory for the whole of it. (A sanitizer reserves address space by the
// terabyte, so the limit cannot be set there.)
TEST(RecordReaderDeathTest, ACutTipIsNotHeldWhole)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    // In the threadsafe style, Google Test runs the death test's child by re-running the test
    // binary, so the address space limit lands in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, 512 MB of letters are read with a cap of 96 MB of address space. The child
    // exits with 0 only if the first 2000 letters and the following "next" both come out right;
    // any other ending, a failed allocation included, fails the expectation.
    EXPECT_EXIT(
        {
            limitAddressSpaceToMore(96 * 1024 * 1024);
            LongTipDevice device(512LL * 1024 * 1024);
            RecordReader reader(device, "zevodu.dat");
            const bool cut = reader.readField(2000).text() == QString(2000, u'x');
            const bool next = reader.readField(2000).text() == "next";
            std::_Exit(cut && next ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

// firstLineWithSkippedText gives the 1-based line of the first non-space text after a closing
// quote, or nullopt if there is none. Blank lines and line ends inside quotes count, and CR LF
// counts as one line end.
TEST(RecordReader, FindsTheFirstLineWithTextAfterAClosingQuote)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<qint64> line;
    };
    const Case cases[] = {
        {"none", "\"a\"\r\n\"b\"\r\n", std::nullopt},
        {"spaces only are not counted", "\"a\"   \r\n\"b\"  ,\"c\"", std::nullopt},
        {"first line", "\"a\"x\r\n", 1},
        {"after CR LF lines", "\"a\"\r\n\"b\"\r\n\"c\" x\r\n\"d\"y\r\n", 3},
        {"after lone LF and lone CR", "\"a\"\n\"b\"\r\"c\"x\n", 3},
        {"blank lines count", "\"a\"\r\n\r\n\n\"b\"x", 4},
        {"line ends inside quotes count", "\"a\r\nb\nc\"x", 3},
        {"before a comma", "\"a\",\"b\"x,\"c\"", 1},
        {"at the end of the file", "\"a\"\r\n\"b\"x", 2},
    };
    // Reads every field before asking, since the answer covers only the text read so far.
    const auto readToTheEnd = [](RecordReader& reader) {
        while (!reader.atEnd())
            reader.readField();
        return reader.firstLineWithSkippedText();
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readToTheEnd(MemoryReader(c.bytes).reader()), c.line) << c.name;
        // Pieces of a few bytes, so that a CR and its LF can fall into different reads.
        ShortReadDevice device(c.bytes, "\x02\x00\x05");
        RecordReader inPieces(device, "zevodu.dat");
        EXPECT_EQ(readToTheEnd(inPieces), c.line) << c.name << " in short reads";
    }
    // Far into a long file, past many buffer fills, with CR LF split between two; and
    // the same with each of the other line ends.
    QStringList tips;
    for (int i = 0; i < 30000; ++i)
        tips << QStringLiteral("porada %1").arg(i);
    QByteArray crLf = written(tips);
    crLf.insert(crLf.indexOf("\"porada 25000\"") + 14, "!");
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        QByteArray bytes = crLf;
        // Swapping every CR LF for one line end keeps one line per tip, so the expected line stays
        // 25001.
        bytes.replace("\r\n", lineEnd);
        MemoryReader memory(bytes);
        while (!memory.reader().atEnd())
            memory.reader().readField();
        EXPECT_EQ(memory.reader().firstLineWithSkippedText(), 25001)
            << QByteArray(lineEnd).toHex().constData();
    }
}

// Which encoding the reader settles on, and what it makes of bytes after that which
// do not fit it: the same in one read and in reads of one to seven bytes, which cut
// the characters at every place.
TEST(RecordReader, ReadsAFileSavedAsUtf8AsUtf8)
{
    // Mixes Polish letters with typographic quotes, a dash and the euro sign, so that both
    // encodings are exercised beyond ASCII.
    const QString polish = QStringLiteral("Zażółć gęślą jaźń, „cudzysłów” — €");
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList fields;
        bool utf8;
        bool foundNonUtf8;
    };
    const QByteArray utf8Tip = "\"" + polish.toUtf8() + "\"\r\n";
    // Repeated until it is longer than TextEncoding::settlingLength, so that bytes appended after
    // it arrive once the reader has settled on UTF-8.
    const QByteArray longUtf8 = utf8Tip.repeated(TextEncoding::settlingLength / utf8Tip.size() + 1);
    // One expected field per line of longUtf8.
    const QStringList longFields(longUtf8.count('\n'), polish);
    // Before settling, a byte outside UTF-8 makes the whole file Windows-1250, earlier fields
    // included. After settling, the reader stays UTF-8 and sets foundNonUtf8; valid sequences
    // still decode as UTF-8, and each byte that does not fit is read as Windows-1250, as the last
    // two rows expect. Pure ASCII reports readsUtf8 false.
    const Case cases[] = {
        {"UTF-8", utf8Tip + "\"a\"", {polish, "a"}, true, false},
        {"UTF-8 after a byte order mark", "\xEF\xBB\xBF" + utf8Tip, {polish}, true, false},
        {"Windows-1250", "\"" + Cp1250::encode(polish) + "\"", {polish}, false, false},
        {"Windows-1250 after a byte order mark", "\xEF\xBB\xBF\xB9", {"ą"}, false, false},
        {"ASCII", "\"abc\"\r\n", {"abc"}, false, false},
        {"a byte order mark past the start is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF\r\n\xEF\xBB\xBF"
         "a",
         {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFa")},
         true,
         false},
        {"two byte order marks that begin a field are both text",
         "\"a\"\r\n\xEF\xBB\xBF\xEF\xBB\xBF",
         {QStringLiteral("a"), QStringLiteral("\uFEFF\uFEFF")},
         true,
         false},
        {"not UTF-8 soon after the first letter outside ASCII",
         utf8Tip + "\"\xB9\"",
         {Cp1250::decode(polish.toUtf8()), "ą"},
         false,
         false},
        {"a character cut off by the end", "\"\xC5\xBC\"\r\n\xC5", {"ĹĽ", "Ĺ"}, false, false},
        {"not UTF-8 long after the first letter outside ASCII", longUtf8 + "\"\xB9\xC5\xBC\xC5\"",
         longFields + QStringList{"ążĹ"}, true, true},
        {"a character cut off by the end, long after", longUtf8 + "\xC5",
         longFields + QStringList{"Ĺ"}, true, true},
    };
    for (const auto& c : cases) {
        // The encoding flags are checked only after the last field, since more bytes can still
        // change them.
        const auto readAllOf = [&](RecordReader& reader, const char* how) {
            QStringList fields;
            while (!reader.atEnd())
                fields << reader.readField().text();
            EXPECT_EQ(fields, c.fields) << c.name << how;
            EXPECT_EQ(reader.readsUtf8(), c.utf8) << c.name << how;
            EXPECT_EQ(reader.foundNonUtf8(), c.foundNonUtf8) << c.name << how;
        };
        readAllOf(MemoryReader(c.bytes).reader(), "");
        ShortReadDevice device(c.bytes, "\x00\x03\x01\x06\x02\x05\x04");
        RecordReader inPieces(device, "zevodu.dat");
        readAllOf(inPieces, " in short reads");
    }
    // A letter cut between the reader's chunks of 64 KB, after a long part in ASCII.
    QByteArray bytes = "\"" + QByteArray(64 * 1024 - 2, 'a') + "\xC5\xBC\"";
    // One quote and 64 KB minus 2 letters fill 65,535 bytes. So the first byte of the two-byte
    // letter ends the first 64 KB chunk and its second byte begins the next chunk.
    MemoryReader memory(bytes);
    EXPECT_EQ(memory.reader().readField().text(), QString(64 * 1024 - 2, u'a') + u'ż');
    EXPECT_TRUE(memory.reader().readsUtf8());
    EXPECT_FALSE(memory.reader().foundNonUtf8());
}

// After the last field, atEnd turns true and any further readField throws ReadPastEnd, with the
// file name in the message.
TEST(RecordReader, ReadingAtTheEndFails)
{
    MemoryReader memory("\"only\"\r\n");
    RecordReader& reader = memory.reader();
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readField().text(), "only");
    EXPECT_TRUE(reader.atEnd());
    try {
        reader.readField();
        FAIL() << "read past the end did not fail";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::Kind::ReadPastEnd);
        EXPECT_TRUE(error.message().contains("zevodu.dat"));
    }
}

// 200,000 two-byte letters span several 64 KB chunks, so the field has to be gathered across
// fills.
TEST(RecordReader, FieldsLongerThanOneChunkReadWhole)
{
    const QString longTip(200000, QChar(u'ż'));
    EXPECT_EQ(readAll(written({longTip, "next"})), QStringList({longTip, "next"}));
}

// toInt16 takes a value with or without quotes, and a fraction only if it is all zeros. "1.5",
// "1.05", a missing digit on either side of the point, two points, or an empty text are
// InvalidValue. Values outside -32768 to 32767 are Overflow, even when written with ".0".
TEST(RecordField, ConvertsToInt16)
{
    struct Case {
        QByteArray bytes;
        int value;
    };
    const Case good[] = {{"1\r\n", 1},       {"\"1\"\r\n", 1}, {"0", 0},
                         {"-32768", -32768}, {"2", 2},         {"1.0\r\n", 1},
                         {"\"1.0\"", 1},     {"-2.00", -2},    {"32767.000", 32767}};
    for (const auto& c : good) {
        EXPECT_EQ(MemoryReader(c.bytes, "zevodu.ini").reader().readField().toInt16("zevodu.ini"),
                  c.value)
            << c.bytes.constData();
    }
    // Only InvalidValue messages are checked for the file name; Overflow messages are not looked
    // at.
    const std::pair<QByteArray, RuntimeError::Kind> bad[] = {
        {"70000", RuntimeError::Kind::Overflow},
        {"99999999999999999999", RuntimeError::Kind::Overflow},
        {"abc", RuntimeError::Kind::InvalidValue},
        {"1.5", RuntimeError::Kind::InvalidValue},
        {"1.05", RuntimeError::Kind::InvalidValue},
        {"1.", RuntimeError::Kind::InvalidValue},
        {".0", RuntimeError::Kind::InvalidValue},
        {"1.0.0", RuntimeError::Kind::InvalidValue},
        {"40000.0", RuntimeError::Kind::Overflow},
        {"\"\"", RuntimeError::Kind::InvalidValue},
    };
    for (const auto& [input, kind] : bad) {
        const RecordField field = MemoryReader(input, "zevodu.ini").reader().readField();
        try {
            field.toInt16("zevodu.ini");
            ADD_FAILURE() << input.constData() << " converted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), kind) << input.constData();
            if (kind == RuntimeError::Kind::InvalidValue) {
                EXPECT_TRUE(error.message().contains("zevodu.ini")) << input.constData();
            }
        }
    }
}

// Texts are written quoted with CR LF and no escaping, so an inner quote goes out as it is;
// integers go out bare.
TEST(RecordWriter, WritesExactBytes)
{
    EXPECT_EQ(written({"a, b", "", "say \"hi\""}),
              QByteArray("\"a, b\"\r\n\"\"\r\n\"say \"hi\"\"\r\n"));

    MemoryWriter memory("zevodu.ini");
    memory.writer().writeInteger(1);
    memory.writer().writeInteger(-2);
    // closed() gives all the bytes the writer wrote, once it is closed.
    EXPECT_EQ(memory.closed(), QByteArray("1\r\n-2\r\n"));
}

// None of these texts holds a quote: the reader ends a quoted text at its first quote, so a text
// with one would not come back whole.
TEST(RecordWriter, TextsWithoutQuotesReadBackUnchanged)
{
    const QStringList texts = {"Zażółć gęślą jaźń", "", "  spaces  ", "a,b,c", "007",
                               "€ — „cudzysłów”"};
    EXPECT_EQ(readAll(written(texts)), texts);
}

// 256 bytes give 256 characters and encode back to the same bytes, so decode maps each byte to a
// character of its own, even where the page defines none.
TEST(Cp1250, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = Cp1250::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1250::encode(text), all);
    EXPECT_EQ(text.at(0x81),
              QChar(0x81)); // undefined in the code page, kept as a control character
}

// The page is a literal table in the code; the platform's own converter checks it.
TEST(Cp1250, EveryByteDecodesAsThePlatformConverterHasIt)
{
    // Qt's decoder for the platform's converter; the test stops at once if the platform does not
    // know the name.
    QStringDecoder platform("windows-1250");
    ASSERT_TRUE(platform.isValid());
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        EXPECT_EQ(Cp1250::decode(one), platform.decode(one)) << "byte " << byte;
    }
}

// Both directions work on runs of several characters; letters of the upper half at
// every place, two of them in a run, in texts around those lengths must come out where
// they stood.
TEST(Cp1250, UpperHalfLettersKeepTheirPlaceInRunsOfAnyLength)
{
    // Puts two letters at mirrored places in texts of 1 to 40 characters. For an odd length and
    // the middle place (length 5, place 2), the 'ę' overwrites the 'ż' in both the text and the
    // bytes, so the pair still agrees.
    for (int length = 1; length <= 40; ++length) {
        for (int place = 0; place < length; ++place) {
            QString text(length, u'a');
            QByteArray bytes(length, 'a');
            text[place] = u'ż';
            bytes[place] = char(0xbf);
            text[length - 1 - place] = u'ę';
            bytes[length - 1 - place] = char(0xea);
            EXPECT_EQ(Cp1250::encode(text), bytes) << length << " " << place;
            EXPECT_EQ(Cp1250::decode(bytes), text) << length << " " << place;
        }
    }
}

TEST(Cp1250, PolishLettersHaveTheirBytes)
{
    EXPECT_EQ(Cp1250::encode(QStringLiteral("ąćęłńóśźż")),
              QByteArray::fromHex("b9e6eab3f1f39c9fbf"));
    EXPECT_EQ(Cp1250::encode(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")),
              QByteArray::fromHex("a5c6caa3d1d38c8faf"));
}

TEST(Cp1250, CharactersOutsideThePageBecomeQuestionMarks)
{
    // Each character outside the page becomes a single '?'; a control character inside the page,
    // such as U+001A, is kept.
    EXPECT_EQ(Cp1250::encode(QStringLiteral("a語b😀c\u001a")), QByteArray("a?b?c\x1a"));
    // storedForm is the text as it will read back after being encoded, with each character the
    // page lacks turned to '?'.
    EXPECT_EQ(Cp1250::storedForm(QStringLiteral("ż語")), QStringLiteral("ż?"));
    // A character beyond U+FFFF is two UTF-16 units and still one "?", wherever it
    // falls among the runs of eight that encoding works in.
    for (int place = 0; place <= 16; ++place) {
        // Places run from 0 to 16, so the two-unit emoji falls at both ends and across the
        // boundaries of the runs of eight.
        QString text(16, u'a');
        text.insert(place, QStringLiteral("😀"));
        QByteArray bytes(16, 'a');
        bytes.insert(place, '?');
        EXPECT_EQ(Cp1250::encode(text), bytes) << place;
    }
}

TEST(Cp1250, EncodesComposedTextAsThePlatformConverterDoes)
{
    // Decomposed letters are composed before lookup, so a base letter with a combining mark
    // becomes one page byte when the page has the composed letter. A mark that composes into
    // nothing in the page becomes '?', as the platform converter does.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("À la carte, ¥100"), "? la carte, ?100"},
        {QStringLiteral("Zaz\u0307o\u0301\u0142c\u0301"), "Za\xbf\xf3\xb3\xe6"},
        {QStringLiteral("Za\u017c\u00f3\u0142\u0107"), "Za\xbf\xf3\xb3\xe6"},
        {QStringLiteral("E\u0328 e\u0328 S\u0301 Z\u0307 n\u0301"), "\xca \xea \x8c \xaf \xf1"},
        {QStringLiteral("q\u0301 \u0301"), "q? ?"},
        {QStringLiteral("\u212B \u2126 \u0410"), "? ? ?"},
        {QStringLiteral("\u201E\u201D \u2014 \u20AC \u2122 \u2026"),
         "\x84\x94 \x97 \x80 \x99 \x85"},
        {QStringLiteral("a\U0001F600b e\u0301"), "a?b \xe9"},
        {QStringLiteral("8 znak\u00f3w e\u0328: ogonek tu"), "8 znak\xf3w \xea: ogonek tu"},
        // Composing makes this one character two, neither of them in the page.
        {QStringLiteral("\u0344 \u0344"), "?? ??"},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(Cp1250::encode(text), bytes) << text.toStdString();
        // platformCp1250 is the platform's own encoding of the text, the reference for every row.
        EXPECT_EQ(platformCp1250(text), bytes) << text.toStdString();
        // storedForm must match decoding the encoded bytes, so it predicts exactly what a save and
        // reload give.
        EXPECT_EQ(Cp1250::storedForm(text), Cp1250::decode(bytes)) << text.toStdString();
        QByteArray appended = "\"";
        // appendEncoded must add the same bytes after what the buffer already holds, leaving that
        // untouched.
        Cp1250::appendEncoded(appended, text);
        EXPECT_EQ(appended, "\"" + bytes) << text.toStdString();
        // A written field holds the same bytes between its quotes, followed by CR LF.
        EXPECT_EQ(written({text}), "\"" + bytes + "\"\r\n") << text.toStdString();
    }
}

// unencodable gives each character that encoding would turn into '?', once each, in order of first
// appearance. A mark that composes into a page letter is not listed, nor is a '?' already in the
// text.
TEST(Cp1250, NamesTheCharactersThatBecomeQuestionMarks)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Zażółć gęślą jaźń „—” € ™"), QString()},
        {QStringLiteral("Zaz\u0307o\u0301łc\u0301"), QString()},
        {QStringLiteral("À la carte, ¥100, À"), QStringLiteral("À¥")},
        {QStringLiteral("Привет, мир"), QStringLiteral("Приветм")},
        {QStringLiteral("q\u0307 😀 a 😀 ?"), QStringLiteral("\u0307😀")},
        {QStringLiteral("\u0081 \u00a0"), QString()},
    };
    for (const auto& [text, characters] : cases)
        EXPECT_EQ(Cp1250::unencodable(text), characters) << text.toStdString();
}

} // namespace
