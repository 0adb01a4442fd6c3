/*
 * Checks the record format and the code page it is stored in. MemoryReader and MemoryWriter run
 * RecordReader and RecordWriter over bytes in memory: fields are parsed case by case, read past
 * the end, converted to 16-bit integers and written back byte for byte. Cp1250 is checked for a
 * lossless round trip of all 256 bytes and against the platform's converter. Letters must keep
 * their place across the runs of eight that both directions work in, and characters outside the
 * page must become "?".
 */
#include "Cp1250.h"
#include "MemoryReader.h"
#include "MemoryWriter.h"
#include "RecordReader.h"
#include "RuntimeError.h"

#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList readAll(const QByteArray& bytes)
{
    return MemoryReader::allFields(bytes);
}

QByteArray written(const QStringList& texts)
{
    return MemoryWriter::texts(texts);
}

struct ReaderCase {
    const char* name;
    QByteArray bytes;
    QStringList fields;
};

TEST(RecordReader, ReadsFieldsAsTheFormatSays)
{
    const ReaderCase cases[] = {
        {"comma inside quotes", "\"a, b\"\r\n", {"a, b"}},
        {"quote ends the text", "\"say \"hi\" now\"\r\n", {"say "}},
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.bytes), c.fields) << c.name;
}

TEST(RecordReader, ReadingAtTheEndFails)
{
    MemoryReader memory("\"only\"\r\n");
    RecordReader& reader = memory.reader();
    EXPECT_FALSE(reader.atEnd());
    // Fields come back as text. atEnd() turns true only after the last one has been read.
    EXPECT_EQ(reader.readField().text(), "only");
    EXPECT_TRUE(reader.atEnd());
    try {
        reader.readField();
        FAIL() << "read past the end did not fail";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::Kind::ReadPastEnd);
        // The error names the file, here MemoryReader's default name.
        EXPECT_TRUE(error.message().contains("zevodu.dat"));
    }
}

TEST(RecordReader, FieldsLongerThanOneChunkReadWhole)
{
    // 200000 two-byte characters make a field longer than any one chunk the reader takes.
    const QString longTip(200000, QChar(u'ż'));
    EXPECT_EQ(readAll(written({longTip, "next"})), QStringList({longTip, "next"}));
}

TEST(RecordField, ConvertsToInt16)
{
    struct Case {
        QByteArray bytes;
        int value;
    };
    // A quoted number converts as well, and -32768 is the lowest value in range.
    const Case good[] = {{"1\r\n", 1}, {"\"1\"\r\n", 1}, {"0", 0}, {"-32768", -32768}, {"2", 2}};
    for (const auto& c : good) {
        EXPECT_EQ(MemoryReader(c.bytes, "zevodu.ini").reader().readField().toInt16("zevodu.ini"),
                  c.value)
            << c.bytes.constData();
    }
    const std::pair<QByteArray, RuntimeError::Kind> bad[] = {
        {"70000", RuntimeError::Kind::Overflow},
        {"99999999999999999999", RuntimeError::Kind::Overflow},
        {"abc", RuntimeError::Kind::InvalidValue},
        {"1.5", RuntimeError::Kind::InvalidValue},
        {"\"\"", RuntimeError::Kind::InvalidValue},
    };
    for (const auto& [input, kind] : bad) {
        const RecordField field = MemoryReader(input, "zevodu.ini").reader().readField();
        try {
            field.toInt16("zevodu.ini");
            ADD_FAILURE() << input.constData() << " converted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), kind) << input.constData();
            // Only InvalidValue errors are checked for the file's name.
            if (kind == RuntimeError::Kind::InvalidValue) {
                EXPECT_TRUE(error.message().contains("zevodu.ini")) << input.constData();
            }
        }
    }
}

TEST(RecordWriter, WritesExactBytes)
{
    EXPECT_EQ(written({"a, b", "", "say \"hi\""}),
              QByteArray("\"a, b\"\r\n\"\"\r\n\"say \"hi\"\"\r\n"));

    MemoryWriter memory("zevodu.ini");
    memory.writer().writeInteger(1);
    memory.writer().writeInteger(-2);
    // Integers are written bare, without quotes.
    EXPECT_EQ(memory.closed(), QByteArray("1\r\n-2\r\n"));
}

TEST(RecordWriter, TextsWithoutQuotesReadBackUnchanged)
{
    // Without straight quotes, texts come back unchanged, including spaces at both ends, commas
    // and leading zeros.
    const QStringList texts = {"Zażółć gęślą jaźń", "", "  spaces  ", "a,b,c", "007",
                               "€ — „cudzysłów”"};
    EXPECT_EQ(readAll(written(texts)), texts);
}

TEST(Cp1250, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = Cp1250::decode(all);
    // Each byte decodes to exactly one character, so the decoded text has 256 characters.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1250::encode(text), all);
    EXPECT_EQ(text.at(0x81),
              QChar(0x81)); // undefined in the code page, kept as a control character
}

// The page is a literal table in the code; the platform's own converter checks it.
TEST(Cp1250, EveryByteDecodesAsThePlatformConverterHasIt)
{
    QStringDecoder platform("windows-1250");
    // Stops the test if the platform has no windows-1250 converter.
    ASSERT_TRUE(platform.isValid());
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        EXPECT_EQ(Cp1250::decode(one), platform.decode(one)) << "byte " << byte;
    }
}

// Both directions work eight characters at a time; a letter of the upper half at
// every place in texts around that length must come out where it stood.
TEST(Cp1250, UpperHalfLettersKeepTheirPlaceInRunsOfAnyLength)
{
    // Lengths 1 to 20 cover zero, one and two full runs of eight with every remainder. For
    // example, length 17 with place 16 puts the letter in the single character after two runs.
    for (int length = 1; length <= 20; ++length) {
        for (int place = 0; place < length; ++place) {
            QString text(length, u'a');
            QByteArray bytes(length, 'a');
            text[place] = u'ż';
            bytes[place] = char(0xbf);
            EXPECT_EQ(Cp1250::encode(text), bytes) << length << " " << place;
            EXPECT_EQ(Cp1250::decode(bytes), text) << length << " " << place;
        }
    }
}

TEST(Cp1250, PolishLettersHaveTheirBytes)
{
    // Lower-case and upper-case Polish letters against fixed bytes.
    EXPECT_EQ(Cp1250::encode(QStringLiteral("ąćęłńóśźż")),
              QByteArray::fromHex("b9e6eab3f1f39c9fbf"));
    EXPECT_EQ(Cp1250::encode(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")),
              QByteArray::fromHex("a5c6caa3d1d38c8faf"));
}

TEST(Cp1250, CharactersOutsideThePageBecomeQuestionMarks)
{
    // U+001A stays itself, unlike the platform converter, which writes that same byte for
    // characters it lacks.
    EXPECT_EQ(Cp1250::encode(QStringLiteral("a語b😀c\u001a")), QByteArray("a?b?c\x1a"));
    // storedForm() gives the text as it will read back after a save.
    EXPECT_EQ(Cp1250::storedForm(QStringLiteral("ż語")), QStringLiteral("ż?"));
    // A character beyond U+FFFF is two UTF-16 units and still one "?", wherever it
    // falls among the runs of eight that encoding works in.
    for (int place = 0; place <= 16; ++place) {
        QString text(16, u'a');
        text.insert(place, QStringLiteral("😀"));
        QByteArray bytes(16, 'a');
        bytes.insert(place, '?');
        // The 17-character result holds a single "?" for the emoji at every place from 0 to 16.
        EXPECT_EQ(Cp1250::encode(text), bytes) << place;
    }
}

} // namespace
