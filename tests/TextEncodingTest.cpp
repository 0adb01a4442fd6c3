// SPDX-License-Identifier: MIT
#include "TextEncoding.h"
#include "Cp1250.h"
#include "PolishFortunes.h"
#include "RecordReader.h"

#include <QBuffer>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

TEST(TextEncoding, AWholeFileIsUtf8OnlyWhenValidWithALetterOutsideAscii)
{
    // Each of these characters survives Cp1250::encode, as the Windows-1250 cases below require
    // when they decode back to this text.
    const QString polish = QStringLiteral("Zażółć gęślą jaźń „—” €");
    // Where no text is given, the text is the bytes' Windows-1250 characters.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        QString text;
    };
    // Only the first UTF-8 byte order mark is dropped, in both encodings. Any further mark is
    // text. isUtf8 needs valid UTF-8 and at least one byte outside ASCII after the mark, so
    // ASCII-only or empty input is not UTF-8. Truncated, overlong, surrogate or above-U+10FFFF
    // sequences make the whole input decode as Windows-1250.
    const Case cases[] = {
        {"UTF-8", polish.toUtf8(), true, polish},
        {"UTF-8 after a byte order mark", "\xEF\xBB\xBF" + polish.toUtf8(), true, polish},
        {"Windows-1250", Cp1250::encode(polish), false, polish},
        {"Windows-1250 after a byte order mark", "\xEF\xBB\xBF" + Cp1250::encode(polish), false,
         polish},
        {"ASCII", "plain", false, "plain"},
        {"a byte order mark alone", "\xEF\xBB\xBF", false, ""},
        {"a second byte order mark is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true, QStringLiteral("\uFEFFa")},
        {"every mark after the first is text",
         "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         true, QStringLiteral("\uFEFF\uFEFFa")},
        {"empty", "", false, ""},
        {"a character of four bytes", "a\xF0\x9F\x98\x80", true, QStringLiteral("a😀")},
        {"a character cut off by the end", "\xC5\xBC\xC5", false, {}},
        {"an invalid byte far after the start", polish.toUtf8().repeated(2000) + "\xB9", false, {}},
        {"an overlong form", "\xC1\xBF", false, {}},
        {"a surrogate", "\xED\xA0\x80", false, {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, {}},
    };
    // For a case whose text is null, the expected decoding is the whole input run through
    // Cp1250::decode. "An invalid byte far after the start" places the bad byte after 2000 copies
    // of the text, so validation must scan the whole input.
    for (const auto& c : cases) {
        EXPECT_EQ(TextEncoding::isUtf8(c.bytes), c.utf8) << c.name;
        EXPECT_EQ(TextEncoding::decode(c.bytes), c.text.isNull() ? Cp1250::decode(c.bytes) : c.text)
            << c.name;
    }
}

TEST(TextEncoding, UndecodableBytesAmongUtf8KeepTheirWindows1250Characters)
{
    // The length 12 is the literal's byte count. Complete sequences become their characters. Each
    // byte that does not start a complete sequence becomes its own Windows-1250 character, such as
    // the lone lead byte before the quote and the two bytes of the sequence cut off by the end.
    EXPECT_EQ(TextEncoding::decodeUtf8("a\xC5\xBC\xB9\xC5\x22\xF0\x9F\x98\x80\xE2\x82", 12),
              QStringLiteral("ażąĹ\"😀â‚"));
}

// Uses the system iconv, not Cp1250, so the Windows-1250 input does not come from the code under
// test. //TRANSLIT substitutes characters that Windows-1250 lacks. After the call, outLeft bytes
// of the buffer are unused and are truncated away.
QByteArray toWindows1250(const QByteArray& utf8)
{
    iconv_t converter = iconv_open("WINDOWS-1250//TRANSLIT", "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    QByteArray in = utf8;
    QByteArray out(in.size() * 2 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    EXPECT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), size_t(-1));
    iconv_close(converter);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Debian's Polish sayings (fortunes-pl, which scripts/setup.sh installs for the tests),
// in UTF-8 as shipped and converted to Windows-1250: every file, whole and as the
// reader settles it, is UTF-8 only when shipped so.
TEST(TextEncoding, PolishSayingsAreUtf8OnlyWhenSavedSo)
{
    const auto fortunes = PolishFortunes::files();
    ASSERT_FALSE(fortunes.isEmpty()) << "fortunes-pl is not installed: scripts/setup.sh test";
    int polishFiles = 0;
    for (const auto& [name, utf8] : fortunes) {
        // A file counts as Polish when any byte has the high bit set. An ASCII-only file must come
        // out of the conversion unchanged.
        const bool outsideAscii =
            std::any_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) != 0; });
        polishFiles += outsideAscii ? 1 : 0;
        const QByteArray windows1250 = toWindows1250(utf8);
        EXPECT_EQ(windows1250 != utf8, outsideAscii) << name.toStdString();
        // Each file is checked twice. The shipped bytes are UTF-8 only if they hold a byte outside
        // ASCII, and the converted bytes never are. The RecordReader reads every field and must
        // reach the same verdict as isUtf8, reporting no non-UTF-8 bytes either way.
        for (const auto& [bytes, isUtf8] : {std::pair{utf8, outsideAscii}, {windows1250, false}}) {
            EXPECT_EQ(TextEncoding::isUtf8(bytes), isUtf8) << name.toStdString();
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
    // Requiring more than 50 files with Polish letters keeps a nearly empty install from passing.
    EXPECT_GT(polishFiles, 50);
}

} // namespace
