// SPDX-License-Identifier: MIT
#include "TextEncoding.h"
#include "AddressSpaceLimit.h"
#include "Cp1250.h"
#include "PolishFortunes.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ShortReadDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

TEST(TextEncoding, AWholeFileIsUtf8OnlyWhereAPolishFileExplainsIt)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń „—” €");
    const QByteArray longUtf8 = polish.toUtf8().repeated(2000);
    const QString longText = polish.repeated(2000);
    // Where no text is given, the text is the bytes' Windows-1250 characters.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        bool partlyUtf8;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", polish.toUtf8(), true, false, polish},
        {"UTF-8 after a byte order mark", "\xEF\xBB\xBF" + polish.toUtf8(), true, false, polish},
        {"Windows-1250", Cp1250::encode(polish), false, false, polish},
        {"Windows-1250 after a byte order mark", "\xEF\xBB\xBF" + Cp1250::encode(polish), false,
         false, polish},
        {"ASCII", "plain", false, false, "plain"},
        {"a byte order mark alone", "\xEF\xBB\xBF", false, false, ""},
        {"a second byte order mark is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true, false, QStringLiteral("\uFEFFa")},
        {"every mark after the first is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true, false, QStringLiteral("\uFEFF\uFEFFa")},
        {"empty", "", false, false, ""},
        {"Windows-1250 that is valid UTF-8", "D\xD3\xA3 ciemi\xEA\xBF\xB9", false, false,
         QStringLiteral("DÓŁ ciemiężą")},
        {"the same after a byte order mark",
         "\xEF\xBB\xBF"
         "D\xD3\xA3",
         true, false, QStringLiteral("Dӣ")},
        {"UTF-8 of the code page's characters only", QStringLiteral("„Café” – €").toUtf8(), true,
         false, QStringLiteral("„Café” – €")},
        {"UTF-8 of a Polish letter and others", QStringLiteral("ż 語 😀").toUtf8(), true, false,
         QStringLiteral("ż 語 😀")},
        {"UTF-8 of no character that Windows-1250 cannot make",
         "a\xD7\xA9\xD7\x9C",
         false,
         false,
         {}},
        {"a character cut off by the end", "\xC5\xBC\xC5", false, false, {}},
        {"an invalid byte far after the start", longUtf8 + "\xB9\xC5\xBC", true, true,
         longText + QStringLiteral("ąż")},
        {"outside the code page far after signs",
         QStringLiteral("„”").toUtf8().repeated(5000) + "D\xD3\xA3", true, false,
         QStringLiteral("„”").repeated(5000) + QStringLiteral("Dӣ")},
        {"outside the code page far after a Polish letter",
         QStringLiteral("ż”").toUtf8().repeated(5000) + "D\xD3\xA3", true, false,
         QStringLiteral("ż”").repeated(5000) + QStringLiteral("Dӣ")},
        {"an overlong form", "\xC1\xBF", false, false, {}},
        {"a surrogate", "\xED\xA0\x80", false, false, {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, false, {}},
    };
    for (const auto& c : cases) {
        const TextEncoding::FileText read = TextEncoding::decodeFile(c.bytes);
        EXPECT_EQ(read.encoding == TextEncoding::Encoding::Utf8, c.utf8) << c.name;
        EXPECT_EQ(read.partlyUtf8, c.partlyUtf8) << c.name;
        EXPECT_EQ(read.text, c.text.isNull() ? Cp1250::decode(c.bytes) : c.text) << c.name;
    }
}

TEST(TextEncoding, TwoByteCharactersAreCheckedAndWeighedAsAnyOther)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"a lead byte before a byte that follows none",
         "\xC5\xBC \xC5"
         "A",
         false},
        {"a lead byte before another lead", "\xC5\xBC \xC5\xC5\xBC", false},
        {"a lead byte before a space", "\xC5\xBC \xDF ", false},
        {"the code page's characters only", "caf\xC3\xA9 \xC2\xA7", true},
        {"characters that Windows-1250 makes alone", "\xD3\xA3 \xCA\xAF", false},
        {"the same beside a Latin letter", "caf\xC3\xA9 \xD3\xA3 \xCA\xAF", true},
        {"the same beside a Polish letter", "\xD3\xA3 \xCA\xAF \xC5\xBC", true},
    };
    for (const auto& c : cases) {
        const TextEncoding::FileText read = TextEncoding::decodeFile(c.bytes);
        EXPECT_EQ(read.encoding == TextEncoding::Encoding::Utf8, c.utf8) << c.name;
        if (!c.utf8) {
            EXPECT_EQ(read.text, Cp1250::decode(c.bytes)) << c.name;
        }
    }
}

TEST(TextEncoding, BytesAfterTheSettlingOnesAreCheckedAsTheyAreDecoded)
{
    // Where no text is given, the bytes are no valid UTF-8.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"two bytes", "\xC5\xBC", QStringLiteral("ż")},
        {"three bytes", "\xE2\x80\x9E", QStringLiteral("„")},
        {"four bytes", "\xF0\x9F\x98\x80", QStringLiteral("😀")},
        {"the last character", "\xF4\x8F\xBF\xBF", QString::fromUcs4(U"\U0010FFFF", 1)},
        {"the last before the surrogates", "\xED\x9F\xBF", QStringLiteral("\uD7FF")},
        {"a noncharacter", "\xEF\xBF\xBF", QStringLiteral("\uFFFF")},
        {"a byte order mark", "\xEF\xBB\xBF", QStringLiteral("\uFEFF")},
        {"an overlong form of two bytes", "\xC1\xBF", {}},
        {"an overlong form of three bytes", "\xE0\x9F\xBF", {}},
        {"an overlong form of four bytes", "\xF0\x8F\xBF\xBF", {}},
        {"a surrogate", "\xED\xA0\x80", {}},
        {"the last surrogate", "\xED\xBF\xBF", {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"a byte that leads nothing", "\xF5\x80\x80\x80", {}},
        {"a continuation alone", "\x80", {}},
        {"two bytes cut to one", "\xC5", {}},
        {"three bytes cut to two", "\xE2\x80", {}},
        {"four bytes cut to three", "\xF0\x9F\x98", {}},
        {"ASCII where a continuation belongs",
         "\xE2"
         "a\x9E",
         {}},
    };
    // A Polish letter and the settling bytes after it settle on UTF-8; each sequence then
    // stands at every place of a run of ASCII bytes taken at once, and at the very end.
    const QByteArray start = "\xC5\xBC" + QByteArray(TextEncoding::settlingLength, 'a');
    const QString startText = QStringLiteral("ż") + QString(TextEncoding::settlingLength, u'a');
    for (const auto& c : cases) {
        for (qsizetype gap = 0; gap <= 16; ++gap) {
            for (const char* end : {"", "c"}) {
                const QByteArray bytes = start + QByteArray(gap, 'b') + c.bytes + end;
                const TextEncoding::FileText read = TextEncoding::decodeFile(bytes);
                const QString text = c.text.isNull() ? Cp1250::decode(c.bytes) : c.text;
                EXPECT_EQ(read.encoding, TextEncoding::Encoding::Utf8) << c.name;
                EXPECT_EQ(read.partlyUtf8, c.text.isNull()) << c.name << " after " << gap;
                EXPECT_TRUE(read.text.startsWith(startText)) << c.name << " after " << gap;
                EXPECT_EQ(read.text.mid(startText.size()),
                          QString(gap, u'b') + text + QLatin1String(end))
                    << c.name << " after " << gap;
            }
        }
    }
}

// The fields of a file as the reader takes them: in chunks of 64 KB, or in reads of
// one to seven bytes, which cut the characters at every place.
struct ReaderVerdict {
    QStringList fields;
    bool readsUtf8 = false;
    bool foundNonUtf8 = false;
};
ReaderVerdict readInChunks(const QByteArray& bytes, bool shortReads)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ShortReadDevice device(bytes, QByteArray("\x00\x03\x01\x06\x02\x05\x04", 7));
    RecordReader reader(shortReads ? static_cast<QIODevice&>(device) : buffer, "zevodu.dat");
    ReaderVerdict verdict;
    while (!reader.atEnd())
        verdict.fields << reader.readField().text();
    verdict.readsUtf8 = reader.readsUtf8();
    verdict.foundNonUtf8 = reader.foundNonUtf8();
    return verdict;
}

bool isValidUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QStringList readAll(const QByteArray& bytes, bool& utf8)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer, "zevodu.dat");
    QStringList fields;
    while (!reader.atEnd())
        fields << reader.readField().text();
    utf8 = reader.readsUtf8() && !reader.foundNonUtf8();
    return fields;
}

// The texts as our editor saves them.
QByteArray saved(const QStringList& texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    RecordWriter writer(buffer, "zevodu.dat");
    for (const QString& text : texts)
        writer.writeText(text);
    writer.close();
    return buffer.data();
}

// Where the first byte outside ASCII is, or -1.
qsizetype firstOutsideAscii(const QByteArray& bytes)
{
    const auto found =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    return found == bytes.end() ? -1 : found - bytes.begin();
}

// Valid UTF-8 whose characters are Latin letters and common signs is UTF-8; a character
// that only a Polish letter elsewhere explains counts wherever that letter stands, far
// past the first bytes and a reader's chunk: the whole file, the reader and the reader
// given a few bytes at a time come to the same verdict.
TEST(TextEncoding, LatinLettersAndSignsAreUtf8AndTheVerdictIsTheWholeFiles)
{
    const QString far(70 * 1024, u'a');
    struct Case {
        const char* name;
        QString text;
        bool utf8;
        // Settled on UTF-8, yet the file is not all UTF-8: where no Polish letter came to
        // explain a character after the first bytes, or where bytes after the letter
        // that settled it are not UTF-8 (they follow the text).
        bool partlyUtf8;
        QByteArray after = {};
    };
    const Case cases[] = {
        {"French", QStringLiteral("Voilà le café. Très bien, naïve"), true, false},
        {"Spanish and German", QStringLiteral("Señor, Straße, Ærø"), true, false},
        {"Romanian and Vietnamese", QStringLiteral("știință, Tiếng Việt"), true, false},
        {"a letter and its combining mark", QStringLiteral("Cafe\u0301"), true, false},
        {"signs", QStringLiteral("Menu → Ustawienia ✓ ≈ ± ½ ∞ € №"), true, false},
        {"Cyrillic", QStringLiteral("Дом"), true, false},
        {"Greek letters past ο", QStringLiteral("πως"), true, false},
        {"Hebrew, which × before the code page's upper bytes makes", QStringLiteral("שלום"), false,
         false},
        {"an emoji", QStringLiteral("Ok 👍"), true, false},
        {"Greek and signs", QStringLiteral("Pi: π ≈ 3.14159, ρ, α"), true, false},
        {"a sign far before a Polish letter", QStringLiteral("Café") + far + u'→' + far + u'ż',
         true, false},
        {"Hebrew far before a Polish letter",
         QStringLiteral("Café") + far + QStringLiteral("שלום") + far + QStringLiteral("żółw"), true,
         false},
        {"Hebrew first, a Polish letter far after", QStringLiteral("שלום") + far + u'ż', true,
         false},
        {"the same, a byte that is no UTF-8 right after the letter",
         QStringLiteral("שלום") + far + u'ż', true, true, "\xB9"},
        {"Hebrew first, no Polish letter", QStringLiteral("שלום") + far, false, false},
        {"Hebrew far after the first letters, no Polish letter",
         QStringLiteral("Café") + far + QStringLiteral("שלום") + far, true, false},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = "\"" + c.text.toUtf8() + c.after + "\"";
        const QString text =
            (c.utf8 ? c.text : Cp1250::decode(c.text.toUtf8())) + Cp1250::decode(c.after);
        const TextEncoding::FileText read = TextEncoding::decodeFile(bytes);
        EXPECT_EQ(read.encoding == TextEncoding::Encoding::Utf8, c.utf8) << c.name;
        EXPECT_EQ(read.partlyUtf8, c.partlyUtf8) << c.name;
        EXPECT_TRUE(read.text == u'"' + text + u'"') << c.name;
        for (const bool shortReads : {false, true}) {
            const ReaderVerdict reader = readInChunks(bytes, shortReads);
            EXPECT_TRUE(reader.fields == QStringList{text}) << c.name << " " << shortReads;
            EXPECT_EQ(reader.readsUtf8, c.utf8) << c.name << " " << shortReads;
            EXPECT_EQ(reader.foundNonUtf8, c.partlyUtf8) << c.name << " " << shortReads;
        }
    }
}

// Windows-1250 tips in which a capital stands right before one of the code page's upper
// bytes, as Polish text and the Czech, Slovak, French and German words it quotes put
// them (KAWIARNIA CAFÉ…, ZEMĚ„, VĚŠTEC, PÄŤ, DĹŽKA, DÓŁ), or a small letter before two or three,
// are valid UTF-8 of other scripts' letters; each, in a file of no other such letter,
// reads back as written and is saved back byte for byte.
TEST(TextEncoding, CapitalsBeforeTheCodePagesPunctuationAndLettersStayWindows1250)
{
    QByteArray upper;
    for (int byte = 0x80; byte <= 0xBF; ++byte) {
        if (!QByteArrayView("\x81\x83\x88\x90\x98").contains(char(byte)))
            upper += char(byte);
    }
    // „ … ’ ” – — ™ › no-break space ® », and Š, Ť, Ž
    const QByteArray punctuation = "\x84\x85\x92\x94\x96\x97\x99\x9B\xA0\xAE\xBB\x8A\x8D\x8E";
    const QString polishLetters = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    QList<QByteArray> pairs = {
        "\xC9\x85",           // CAFÉ…
        "e\xE6\x85\x94",      // być…”
        "Jos\xE9\x85\x94",    // José…”
        "wr\xF3\xBF\x85\x94", // wróż…”
        "\xEA\xBF\xB9",       // ężą
        "est\xE1\xBB\x85",    // está»…
        "P\xC4\x8D",          // PÄŤ
        "D\xC5\x8EKA",        // DĹŽKA
        "TE\xCF\xBB",         // TEĎ»
    };
    // Every capital that leads two bytes, but Â, Ă, Ä, Ĺ, Î, Ď and Đ, before every byte;
    // those seven, which stand in words only before a letter in ASCII, Š, Ť or Ž, or at
    // their end, before those three and the punctuation that may end a word, where that
    // makes no Polish letter ("Ä…" is "ą").
    for (int lead = 0xC6; lead <= 0xDF; ++lead) {
        for (const char next : upper) {
            if (lead != 0xCE && lead != 0xCF && lead != 0xD0)
                pairs << QByteArray(1, char(lead)) + next;
        }
    }
    for (const int lead : {0xC2, 0xC3, 0xC4, 0xC5, 0xCE, 0xCF, 0xD0}) {
        for (const char next : punctuation) {
            const QByteArray pair = QByteArray(1, char(lead)) + next;
            if (!polishLetters.contains(QString::fromUtf8(pair)))
                pairs << pair;
        }
    }
    QStringList misread;
    QByteArray all;
    for (const QByteArray& pair : pairs) {
        const QByteArray tip = "KAWIARNIA " + pair + " ZAPRASZA";
        const QByteArray file = "\"" + tip + "\"\r\n\"Druga porada\"\r\n";
        all += file;
        ASSERT_TRUE(isValidUtf8(file)) << pair.toHex().toStdString();
        const QStringList written = {Cp1250::decode(tip), QStringLiteral("Druga porada")};
        const TextEncoding::FileText whole = TextEncoding::decodeFile(file);
        bool utf8 = true;
        const QStringList fields = readAll(file, utf8);
        if (whole.encoding != TextEncoding::Encoding::Windows1250 ||
            whole.text != Cp1250::decode(file) || fields != written || utf8 ||
            saved(fields) != file)
            misread << QString::fromLatin1(pair.toHex());
    }
    EXPECT_TRUE(misread.isEmpty())
        << misread.size() << " of " << pairs.size() << " misread, such as "
        << misread.mid(0, 8).join(u' ').toStdString();
    bool utf8 = true;
    EXPECT_EQ(readAll(all, utf8).size(), 2 * pairs.size());
    EXPECT_FALSE(utf8);
    EXPECT_EQ(TextEncoding::decodeFile(all).encoding, TextEncoding::Encoding::Windows1250);
}

// A file valid as UTF-8 throughout has one verdict wherever its characters stand: next
// to each other, far apart, at the end of the settling bytes, or cut between two of the
// reader's chunks; the whole file, the reader, the reader given a few bytes at a time
// and the import's decoding in pieces agree. Only a character that tells UTF-8 makes it
// UTF-8 (é and π do, Hebrew and ideographs do not), and nothing after it makes it "not
// read whole".
TEST(TextEncoding, AFileValidAsUtf8HasOneVerdictWhereverItsCharactersStand)
{
    struct Case {
        const char* name;
        QString first;
        QString second;
        bool utf8;
    };
    const Case cases[] = {
        {"a Latin letter, then Greek", QStringLiteral("Café"), QStringLiteral("Greek π here"),
         true},
        {"Greek, then a Latin letter", QStringLiteral("Greek π here"), QStringLiteral("Café"),
         true},
        {"Hebrew, then a Latin letter", QStringLiteral("שלום"), QStringLiteral("Café"), true},
        {"a Latin letter, then Hebrew", QStringLiteral("Café"), QStringLiteral("שלום"), true},
        {"Hebrew, then Cyrillic", QStringLiteral("שלום"), QStringLiteral("Дом"), true},
        {"Hebrew and an ideograph", QStringLiteral("שלום"), QStringLiteral("語"), false},
    };
    constexpr qsizetype chunk = 64 * 1024;
    for (const Case& c : cases) {
        // The file is a quote, the first text, filler and the second: the second's
        // first byte outside ASCII lands on each of these places, or the filler is short.
        const QByteArray first = "\"" + c.first.toUtf8();
        const QByteArray second = c.second.toUtf8();
        const qsizetype firstOutside = firstOutsideAscii(first);
        const qsizetype secondOutside = firstOutsideAscii(second);
        QList<qsizetype> fillers = {0, 1, 21 * 1024};
        for (const qsizetype at :
             {firstOutside + TextEncoding::settlingLength - 1,
              firstOutside + TextEncoding::settlingLength, chunk - 1, chunk, 2 * chunk - 1}) {
            fillers << at - first.size() - secondOutside;
        }
        for (const qsizetype filler : fillers) {
            const QString text = c.first + QString(filler, u'a') + c.second;
            const QByteArray bytes = first + QByteArray(filler, 'a') + second + "\"\r\n";
            const QString read = c.utf8 ? text : Cp1250::decode(text.toUtf8());
            const std::string where = std::string(c.name) + ", " + std::to_string(filler);
            const TextEncoding::FileText whole = TextEncoding::decodeFile(bytes);
            EXPECT_EQ(whole.encoding == TextEncoding::Encoding::Utf8, c.utf8) << where;
            EXPECT_FALSE(whole.partlyUtf8) << where;
            EXPECT_TRUE(whole.text == u'"' + read + QStringLiteral("\"\r\n")) << where;
            for (const bool shortReads : {false, true}) {
                const ReaderVerdict reader = readInChunks(bytes, shortReads);
                EXPECT_TRUE(reader.fields == QStringList{read}) << where << " " << shortReads;
                EXPECT_EQ(reader.readsUtf8, c.utf8) << where << " " << shortReads;
                EXPECT_FALSE(reader.foundNonUtf8) << where << " " << shortReads;
            }
            QString pieces;
            const auto take = [&pieces](QStringView piece) {
                pieces += piece;
                return true;
            };
            EXPECT_EQ(TextEncoding::decodeUtf8InPieces(bytes, take), c.utf8) << where;
            if (c.utf8) {
                EXPECT_TRUE(pieces == whole.text) << where;
            }
        }
    }
}

// A byte that is no UTF-8 after the settling bytes is found at every place of the
// file's last bytes, which the loops of eight or sixteen bytes leave to a byte-by-byte
// tail: it keeps its Windows-1250 character and the file is said not to be all UTF-8.
// Among the settling bytes it makes the file Windows-1250.
TEST(TextEncoding, AStrayByteIsFoundAmongTheLastBytes)
{
    const QByteArray settled = "\xC5\xBC" + QByteArray(TextEncoding::settlingLength, 'a');
    for (const QByteArray& start : {settled, QByteArray("\xC5\xBC")}) {
        const bool pastSettling = start.size() > 2;
        for (const char stray : {'\x80', '\xBF', '\xC5', '\xFF'}) {
            for (qsizetype before = 0; before < 8; ++before) {
                for (qsizetype after = 0; after < 16; ++after) {
                    const QByteArray field =
                        start + QByteArray(before, 'b') + stray + QByteArray(after, 'c');
                    const QString text = pastSettling
                                             ? QStringLiteral("ż") + Cp1250::decode(field.mid(2))
                                             : Cp1250::decode(field);
                    const auto where = [&] {
                        return std::to_string(int(stray) & 0xFF) + " after " +
                               std::to_string(before) + ", " + std::to_string(after) +
                               " before the end" + (pastSettling ? "" : ", settling");
                    };
                    const TextEncoding::FileText read =
                        TextEncoding::decodeFile("\"" + field + "\"");
                    EXPECT_EQ(read.partlyUtf8, pastSettling) << where();
                    EXPECT_TRUE(read.text == u'"' + text + u'"') << where();
                    const ReaderVerdict reader = readInChunks("\"" + field + "\"", false);
                    EXPECT_TRUE(reader.fields == QStringList{text}) << where();
                    EXPECT_EQ(reader.readsUtf8, pastSettling) << where();
                    EXPECT_EQ(reader.foundNonUtf8, pastSettling) << where();
                    // The same as the last bytes of a file that ends in no quote.
                    EXPECT_EQ(readInChunks("\"" + field, false).foundNonUtf8, pastSettling)
                        << where();
                }
            }
        }
    }
}

// However the bytes are handed in, a few or one at a time, the verdict is the same: a
// character cut between two pieces, or among four, is taken whole.
TEST(TextEncoding, WhereThePiecesAreCutMakesNoDifference)
{
    const QByteArray settled = "\xC5\xBC" + QByteArray(TextEncoding::settlingLength, 'a');
    const QByteArray characters = QStringLiteral(" ż😀„€” ").toUtf8();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        bool broken;
    };
    const Case cases[] = {
        {"characters of two, three and four bytes", characters, true, false},
        {"the same past the settling bytes", settled + characters, true, false},
        {"a character cut off by the end", characters + "\xF0\x9F\x98", false, false},
        {"the same past the settling bytes", settled + characters + "\xF0\x9F\x98", true, true},
        {"a character cut short by ASCII", characters + "\xF0\x9F\x98 ", false, false},
        {"the same past the settling bytes", settled + characters + "\xF0\x9F\x98 ", true, true},
    };
    for (const Case& c : cases) {
        for (qsizetype piece = 1; piece <= 5; ++piece) {
            TextEncoding encoding;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece)
                encoding.add(c.bytes.constData() + at, std::min(piece, c.bytes.size() - at));
            encoding.finish();
            EXPECT_EQ(encoding.settledOnUtf8(), c.utf8) << c.name << " in pieces of " << piece;
            EXPECT_EQ(encoding.isBroken(), c.broken) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(TextEncoding, TheSettlingBytesAreCountedFromTheFirstOutsideAscii)
{
    // A byte that is not UTF-8 soon after the first letter outside ASCII, however far
    // that lies from the start, makes the whole file Windows-1250.
    for (const qsizetype ascii :
         {qsizetype(0), TextEncoding::settlingLength, 3 * TextEncoding::settlingLength}) {
        const QByteArray bytes =
            QByteArray(ascii, 'a') + "\xC5\xBC" + QByteArray(100, 'b') + "\xB9";
        const TextEncoding::FileText read = TextEncoding::decodeFile(bytes);
        EXPECT_EQ(read.encoding, TextEncoding::Encoding::Windows1250) << ascii;
        EXPECT_FALSE(read.partlyUtf8) << ascii;
        EXPECT_EQ(read.text, Cp1250::decode(bytes)) << ascii;
    }
}

TEST(TextEncoding, UndecodableBytesAmongUtf8KeepTheirWindows1250Characters)
{
    EXPECT_EQ(TextEncoding::decodeMixed("a\xC5\xBC\xB9\xC5\x22\xF0\x9F\x98\x80\xE2\x82", 12),
              QStringLiteral("ażąĹ\"😀â‚"));
}

QByteArray converted(const QByteArray& bytes, const char* to, const char* from = "UTF-8")
{
    iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    QByteArray in = bytes;
    QByteArray out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    EXPECT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), size_t(-1));
    iconv_close(converter);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray toWindows1250(const QByteArray& utf8)
{
    return converted(utf8, "WINDOWS-1250//TRANSLIT");
}

// Debian's Polish sayings (fortunes-pl, which scripts/setup.sh installs for the tests),
// in UTF-8 as shipped and converted to Windows-1250, as they stand and in capitals:
// every file, whole and as the reader settles it, is UTF-8 only when shipped so, and
// reads as it was written.
TEST(TextEncoding, PolishSayingsAreUtf8OnlyWhenSavedSo)
{
    const auto fortunes = PolishFortunes::files();
    ASSERT_FALSE(fortunes.isEmpty()) << "fortunes-pl is not installed: scripts/setup.sh test";
    int polishFiles = 0;
    for (const auto& [name, utf8] : fortunes) {
        const bool outsideAscii =
            std::any_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) != 0; });
        polishFiles += outsideAscii ? 1 : 0;
        const QByteArray windows1250 = toWindows1250(utf8);
        EXPECT_EQ(windows1250 != utf8, outsideAscii) << name.toStdString();
        // In capitals, where the traps of Windows-1250 that are valid UTF-8 lie.
        const QByteArray capitals = QString::fromUtf8(utf8).toUpper().toUtf8();
        const QByteArray windows1250Capitals = toWindows1250(capitals);
        const struct {
            QByteArray bytes;
            bool isUtf8;
            QString text;
        } savings[] = {{utf8, outsideAscii, QString::fromUtf8(utf8)},
                       {windows1250, false, Cp1250::decode(windows1250)},
                       {capitals, outsideAscii, QString::fromUtf8(capitals)},
                       {windows1250Capitals, false, Cp1250::decode(windows1250Capitals)}};
        for (const auto& [bytes, isUtf8, text] : savings) {
            const TextEncoding::FileText read = TextEncoding::decodeFile(bytes);
            EXPECT_EQ(read.encoding == TextEncoding::Encoding::Utf8, isUtf8) << name.toStdString();
            EXPECT_FALSE(read.partlyUtf8) << name.toStdString();
            EXPECT_EQ(read.text, text) << name.toStdString();
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            RecordReader reader(buffer, name);
            while (!reader.atEnd())
                reader.readField();
            EXPECT_EQ(reader.readsUtf8(), isUtf8) << name.toStdString();
            EXPECT_FALSE(reader.foundNonUtf8()) << name.toStdString();
        }
    }
    EXPECT_GT(polishFiles, 50);
}

TEST(TextEncoding, AForeignFileIsReadInTheCodePageItsPolishLettersPointTo)
{
    using Encoding = TextEncoding::Encoding;
    struct Case {
        const char* name;
        QByteArray bytes;
        Encoding encoding;
        bool guessed;
        QString text;
    };
    const Case cases[] = {
        {"ISO-8859-2", "sze\xB6\xE6 \xB1 \xBC \xA1\xA6\xAC", Encoding::Iso8859_2, false,
         QStringLiteral("sześć ą ź ĄŚŹ")},
        {"Windows-1250", "sze\x9C\xE6 \xB9 \x9F \xA5\x8C\x8F", Encoding::Windows1250, false,
         QStringLiteral("sześć ą ź ĄŚŹ")},
        {"Windows-1250 by its ą", "\xB9\xE6", Encoding::Windows1250, false, QStringLiteral("ąć")},
        {"Windows-1250 by its quotes", "\x84\xB1\x94", Encoding::Windows1250, false,
         QStringLiteral("„±”")},
        {"letters the same in both",
         "\xB3\xF3"
         "d\xBF",
         Encoding::Windows1250, false, QStringLiteral("łódż")},
        {"more letters of ISO-8859-2", "\xB1\xB6\xB9", Encoding::Iso8859_2, true,
         QStringLiteral("ąśš")},
        {"as many of each", "\xB1\xB9", Encoding::Windows1250, true, QStringLiteral("±ą")},
        {"no Polish letter that tells", "\xA9", Encoding::Windows1250, true, QStringLiteral("©")},
        {"UTF-8", QStringLiteral("ąś").toUtf8(), Encoding::Utf8, false, QStringLiteral("ąś")},
        // Bytes 80 to 9F are no text in ISO-8859-2, whatever letters stand beside them.
        {"ISO-8859-2 letters and a byte 80", "\xB6\xB1 \x80", Encoding::Windows1250, false,
         QStringLiteral("¶± €")},
        {"ISO-8859-2 letters and a byte 9F", "\xB6\xB1 \x9F", Encoding::Windows1250, false,
         QStringLiteral("¶± ź")},
        {"ISO-8859-2 letters and a byte A0", "\xB6\xB1\xA0", Encoding::Iso8859_2, false,
         QStringLiteral("śą\u00A0")},
        {"ISO-8859-2 after a byte order mark",
         "\xEF\xBB\xBF"
         "\xB6",
         Encoding::Iso8859_2, false, QStringLiteral("ś")},
        // Valid UTF-8 that tells nothing: whichever code page reads it, that is a guess.
        {"UTF-8 of Hebrew, bytes 80 to 9F among it", QStringLiteral("שלום").toUtf8(),
         Encoding::Windows1250, true, QStringLiteral("×©×ś×•×ť")},
        {"valid UTF-8 of letters the same in both", "D\xD3\xA3", Encoding::Windows1250, true,
         QStringLiteral("DÓŁ")},
        {"valid UTF-8 of a letter of ISO-8859-2", "\xD3\xB1", Encoding::Iso8859_2, true,
         QStringLiteral("Óą")},
        {"UTF-8 of Latin letters and an emoji", QStringLiteral("Voilà le café 👍").toUtf8(),
         Encoding::Utf8, false, QStringLiteral("Voilà le café 👍")},
        {"UTF-8 of Greek and a sign", QStringLiteral("Pi: π ≈ 3.14159").toUtf8(), Encoding::Utf8,
         false, QStringLiteral("Pi: π ≈ 3.14159")},
    };
    for (const Case& c : cases) {
        const TextEncoding::FileText read = TextEncoding::decodeForeign(c.bytes);
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_EQ(read.guessed, c.guessed) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
    }

    // The sayings converted to ISO-8859-2 read as they were written.
    const auto fortunes = PolishFortunes::files();
    ASSERT_FALSE(fortunes.isEmpty()) << "fortunes-pl is not installed: scripts/setup.sh test";
    int isoFiles = 0;
    for (const auto& [name, utf8] : fortunes) {
        const QByteArray iso = converted(utf8, "ISO-8859-2//TRANSLIT");
        const TextEncoding::FileText read = TextEncoding::decodeForeign(iso);
        EXPECT_EQ(read.text, QString::fromUtf8(converted(iso, "UTF-8", "ISO-8859-2")))
            << name.toStdString();
        isoFiles += read.encoding == Encoding::Iso8859_2 ? 1 : 0;
    }
    EXPECT_GT(isoFiles, 50);
}

TEST(TextEncoding, TextHoldsNoNulAndFewControlsButTabLineEndsAndFormFeed)
{
    EXPECT_TRUE(TextEncoding::isText("a\tb\r\nc\nd\f\xB9\x81\x7F"));
    EXPECT_TRUE(TextEncoding::isText(QByteArray(198, 'a') + "\x02\x03"));
    EXPECT_FALSE(TextEncoding::isText(QByteArray(197, 'a') + "\x02\x03\x07"));
    EXPECT_FALSE(TextEncoding::isText(QByteArray(1000, 'a') + '\0'));
    // One NUL is too many, wherever it stands among text of no other control.
    for (const qsizetype at : {0, 7, 8, 15, 16, 500, 999}) {
        QByteArray bytes(1000, 'a');
        bytes[at] = '\0';
        EXPECT_FALSE(TextEncoding::isText(bytes)) << at;
    }
    for (const char* control : {"\x00", "\x01", "\x08", "\x0B", "\x1A", "\x1B", "\x1F"})
        EXPECT_FALSE(TextEncoding::isText(QByteArray("text") + QByteArray(control, 1)))
            << int(*control);
    // The indexes the fortune program keeps beside its files.
    const QDir folder(QStringLiteral("/usr/share/games/fortunes/pl"));
    const QStringList indexes = folder.entryList({QStringLiteral("*.dat")}, QDir::Files);
    ASSERT_FALSE(indexes.isEmpty()) << "fortunes-pl is not installed: scripts/setup.sh test";
    for (const QString& name : indexes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(TextEncoding::isText(file.readAll())) << name.toStdString();
    }
    for (const auto& [name, bytes] : PolishFortunes::files())
        EXPECT_TRUE(TextEncoding::isText(bytes)) << name.toStdString();
}

TEST(TextEncoding, EveryControlCountsWhereverItStands)
{
    // What is never counted: line ends, tab, form feed, space, DEL and the upper half;
    // and the same without the characters below a space, so that no run of eight
    // bytes holds one but the control.
    const QByteArray fillers[] = {
        QByteArray("a \t\r\n\f\x7F\x80\xA0\xFF\xC5\xBC").repeated(9).left(100),
        QByteArray("a \x7F\x80\xA0\xFF\xC5\xBC\xE1").repeated(12).left(100),
    };
    for (const QByteArray& filler : fillers) {
        ASSERT_TRUE(TextEncoding::isText(filler));
        for (const char control : {'\x01', '\x1B', '\x1F'}) {
            for (qsizetype at = 0; at < filler.size(); ++at) {
                // One in a hundred bytes is still text, two are not.
                QByteArray bytes = filler;
                bytes[at] = control;
                EXPECT_TRUE(TextEncoding::isText(bytes)) << int(control) << " at " << at;
                bytes[(at + 37) % filler.size()] = control;
                EXPECT_FALSE(TextEncoding::isText(bytes)) << int(control) << " at " << at;
            }
        }
    }
}

// Calls back with each word form of Debian's Polish word list (wpolish, which
// scripts/setup.sh installs for the tests), as it stands and in capitals; false when
// the list cannot be read. Under the sanitizers, which look for faults of memory and
// not of the rule, every sixteenth word alone: the whole list takes them minutes.
template <typename Call> bool forEachPolishWord(Call call)
{
#ifdef ZEVODU_SANITIZED
    constexpr int stride = 16;
#else
    constexpr int stride = 1;
#endif
    int counted = 0;
    QFile file(QStringLiteral("/usr/share/dict/polish"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The list is in UTF-8; its four million words are not held at once.
    const QByteArray list = file.readAll();
    for (qsizetype start = 0; start < list.size();) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        const QString word = QString::fromUtf8(list.constData() + start, end - start);
        if (!word.isEmpty() && counted++ % stride == 0) {
            call(word);
            call(word.toUpper());
        }
        start = end + 1;
    }
    return true;
}

// A file our editor wrote reads back as what it wrote, for every Polish word, above all
// those whose Windows-1250 bytes are valid UTF-8; the same words saved as UTF-8 read
// as UTF-8.
TEST(TextEncoding, PolishWordsReadBackAsTheyWereSaved)
{
    QStringList traps;
    QStringList misread;
    const bool found = forEachPolishWord([&](const QString& word) {
        const QByteArray bytes = Cp1250::encode(word);
        if (TextEncoding::decodeFile(bytes).text != word)
            misread << word;
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) &&
            isValidUtf8(bytes))
            traps << word;
    });
    if (!found)
        GTEST_SKIP() << "/usr/share/dict/polish cannot be read: install wpolish "
                        "(scripts/setup.sh test)";
    EXPECT_EQ(misread.size(), 0) << "of " << traps.size() << " valid as UTF-8, such as "
                                 << misread.mid(0, 5).join(u' ').toStdString();
    ASSERT_FALSE(traps.isEmpty());

    bool utf8 = true;
    EXPECT_EQ(readAll(saved(traps), utf8), traps);
    EXPECT_FALSE(utf8);
    for (const QString& trap : traps) {
        EXPECT_EQ(readAll(saved({trap}), utf8), QStringList{trap});
        EXPECT_FALSE(utf8) << trap.toStdString();
    }

    QByteArray asUtf8;
    for (const QString& trap : traps) {
        const QByteArray bytes = trap.toUtf8();
        asUtf8 += "\"" + bytes + "\"\r\n";
        EXPECT_EQ(TextEncoding::decodeFile(bytes).text, trap);
    }
    utf8 = false;
    EXPECT_EQ(readAll(asUtf8, utf8), traps);
    EXPECT_TRUE(utf8);
}

} // namespace
