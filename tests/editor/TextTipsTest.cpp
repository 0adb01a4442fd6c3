// SPDX-License-Identifier: MIT
#include "TextTips.h"
#include "PolishFortunes.h"
#include "RuntimeError.h"
#include "TipText.h"

#include <gtest/gtest.h>

namespace {

using Form = TextTips::Form;

TEST(TextTipsTest, ReadsEachFormInEitherEncoding)
{
    struct Case {
        const char* name;
        QByteArray file;
        Form form;
        QStringList tips;
    };
    const Case cases[] = {
        {"lines, UTF-8",
         QString("Żółw idzie\n\n   Kot i pies  \n").toUtf8(),
         Form::Lines,
         {"Żółw idzie", "Kot i pies"}},
        {"lines of characters that hold the byte of a line feed",
         QString("Ċma ਅ\u200Ax ż\nDruga\n").toUtf8(),
         Form::Lines,
         {"Ċma ਅ\u200Ax ż", "Druga"}},
        {"lines, Windows-1250",
         "\xaf\xf3\xb3w idzie\r\nKot\r\n",
         Form::Lines,
         {"Żółw idzie", "Kot"}},
        {"lines, UTF-8 with a byte order mark",
         "\xEF\xBB\xBF" + QString("Żółw\n").toUtf8(),
         Form::Lines,
         {"Żółw"}},
        {"a quotation is no record",
         "\"Cytat\" - autor\nDruga\n",
         Form::Lines,
         {"\"Cytat\" - autor", "Druga"}},
        {"quotations only, each with text after its closing quote",
         "\"Cytat\" - autor\r\n\"Drugi\" (ktoś)\r\n",
         Form::Lines,
         {"\"Cytat\" - autor", "\"Drugi\" (ktoś)"}},
        {"fortune, its separators with spaces around them",
         "Pierwsza\n  %  \nDruga\n\t%\nTrzecia\n",
         Form::Fortune,
         {"Pierwsza", "Druga", "Trzecia"}},
        // An entry's lines are the tip's lines, as the tip file keeps them.
        {"fortune",
         QString("Pierwsza linia\nciąg  dalszy\n%\nDruga\n\t\t-- Autor\n%\n").toUtf8(),
         Form::Fortune,
         {"Pierwsza linia\r\nciąg  dalszy", "Druga\r\n-- Autor"}},
        {"fortune, empty entries", "%\n%\n\nA\n\n%\n", Form::Fortune, {"A"}},
        {"fortune, an empty line within an entry",
         "\n\nZwrotka\n\nRefren\n\n%\r\nB\r\n",
         Form::Fortune,
         {"Zwrotka\r\n\r\nRefren", "B"}},
        {"tip file, Windows-1250",
         "\"a, b\"\r\n\"\xaf\xf3\xb3w\"\r\n\"\"\r\n",
         Form::TipFile,
         {"a, b", "Żółw", ""}},
        {"tip file, UTF-8",
         "\xEF\xBB\xBF" + QString("\"Żółw\"\r\n\"b\"\r\n").toUtf8(),
         Form::TipFile,
         {"Żółw", "b"}},
        {"empty", "", Form::Lines, {}},
    };
    for (const Case& c : cases) {
        const TextTips::Read read = TextTips::read(c.file);
        EXPECT_EQ(read.form, c.form) << c.name;
        EXPECT_EQ(read.tips, c.tips) << c.name;
    }
}

// Reading lines of UTF-8 looks at once whether every tip is its own stored form, so that
// an import need not look at each tip again; it never says so of tips that are not.
TEST(TextTipsTest, SaysWhenEveryTipIsStoredAsItStands)
{
    const std::pair<QByteArray, bool> cases[] = {
        {QString("Żółw idzie\r\n  Kot  \r\n– „cytat” €\n").toUtf8(), true},
        {QString("Żółw\tidzie\n").toUtf8(), false},
        {QString("Żółw \"idzie\"\n").toUtf8(), false},
        {QString("Żółw 語\n").toUtf8(), false},
        {QString("Z\u0307ółw\n").toUtf8(), false},
    };
    for (const auto& [file, stored] : cases) {
        const TextTips::Read read = TextTips::read(file);
        EXPECT_EQ(read.storedAsTheyStand, stored) << file.toStdString();
        EXPECT_EQ(TipText::storedAsTheyStand(read.tips), stored) << file.toStdString();
    }
}

// A large file is decoded piece by piece: its lines come in whole wherever the pieces
// end, whichever their line ends are, and a line of "%" or a line in Windows-1250 far
// into the file still makes it a fortune file or a mixed one.
TEST(TextTipsTest, ALargeFileReadsAsASmallOne)
{
    // Lines ended in every way in one file, and files of CR LF or of LF alone, whose
    // lines are cut at each LF.
    QByteArray lines;
    QByteArray crLfLines;
    QByteArray lfLines;
    QStringList tips;
    const char* const ends[] = {"\n", "\r\n", "\r"};
    for (int i = 0; i < 20000; ++i) {
        // A Polish letter settles it on UTF-8; where pieces end, the lines are ASCII.
        const QString tip = i == 0 ? QStringLiteral("Żółw") : QStringLiteral("numer %1").arg(i);
        const QByteArray line = (i % 5 == 0 ? " " : "") + tip.toUtf8() + (i % 7 == 0 ? "\t" : "");
        lines += line + ends[i % 3];
        crLfLines += line + (i % 11 == 0 ? "\r\n\r\n" : "\r\n");
        lfLines += line + (i % 11 == 0 ? "\n \n" : "\n");
        tips << tip;
    }
    struct Case {
        const char* name;
        QByteArray file;
        Form form;
        QStringList tips;
        bool partlyUtf8;
    };
    const Case cases[] = {
        {"lines", lines, Form::Lines, tips, false},
        {"lines ended by CR LF", crLfLines, Form::Lines, tips, false},
        {"lines ended by LF", lfLines, Form::Lines, tips, false},
        {"lines ended by CR LF, the last by CR", crLfLines + "Ostatni\r", Form::Lines,
         tips + QStringList{"Ostatni"}, false},
        {"a fortune file",
         lines + "%\nOstatni\n",
         Form::Fortune,
         {tips.join(QStringLiteral("\r\n")), "Ostatni"},
         false},
        {"lines, the last in Windows-1250", lines + "\xB9\n", Form::Lines, tips + QStringList{"ą"},
         true},
    };
    for (const Case& c : cases) {
        const TextTips::Read read = TextTips::read(c.file);
        EXPECT_EQ(read.form, c.form) << c.name;
        EXPECT_EQ(read.encoding, TextEncoding::Encoding::Utf8) << c.name;
        EXPECT_EQ(read.partlyUtf8, c.partlyUtf8) << c.name;
        EXPECT_EQ(read.tips.size(), c.tips.size()) << c.name;
        EXPECT_TRUE(read.tips == c.tips) << c.name;
    }
}

// A file whose lines were saved mostly in UTF-8 and some in Windows-1250 (even where
// those are valid UTF-8), each line in its own, and the import says so.
TEST(TextTipsTest, ReadsEachLineOfAMixedFileInItsOwnEncoding)
{
    const QByteArray utf8 = QString("Żółw\n").toUtf8();
    const QByteArray windows1250 = "\xaf\xf3\xb3w\nD\xd3\xa3\n";
    const QStringList tips = {"Żółw", "Żółw", "Żółw", "DÓŁ"};
    const QByteArray longUtf8 = utf8.repeated(4000);
    const QByteArray signs = QString("„Café” – €\n").toUtf8();
    struct Case {
        const char* name;
        QByteArray file;
        Form form;
        QStringList tips;
        bool partlyUtf8;
    };
    const Case cases[] = {
        {"lines", utf8 + utf8 + windows1250, Form::Lines, tips, true},
        {"lines after a long part in UTF-8", longUtf8 + windows1250, Form::Lines,
         QStringList(4000, "Żółw") + tips.mid(2), true},
        {"tip file",
         QString("\"Żółw\"\r\n\"Żółw\"\r\n").toUtf8() + "\"\xaf\xf3\xb3w\"\r\n\"D\xd3\xa3\"\r\n",
         Form::TipFile, tips, true},
        {"Windows-1250 alone", windows1250, Form::Lines, tips.mid(2), false},
        {"a line that only looks like UTF-8 among Windows-1250",
         "k\xC3\xB3rwa\n\xaf\xf3\xb3w \xaf\xf3\xb3w\n",
         Form::Lines,
         {"kĂłrwa", "Żółw Żółw"},
         false},
        {"UTF-8 alone", longUtf8, Form::Lines, QStringList(4000, "Żółw"), false},
        // Valid UTF-8 throughout, yet a line of capitals that make nothing but characters
        // such capitals make in Windows-1250 was saved in the code page, wherever it stands
        // and whatever form the file has.
        {"lines of the code page's signs in UTF-8, then one in Windows-1250 valid as UTF-8",
         signs.repeated(20000) + windows1250.mid(5), Form::Lines,
         QStringList(20000, "„Café” – €") + QStringList{"DÓŁ"}, true},
        {"capitals in Windows-1250 first, then UTF-8",
         "M\xca\xaf"
         "CZYZNA\n" +
             signs.repeated(3),
         Form::Lines, QStringList{"MĘŻCZYZNA"} + QStringList(3, "„Café” – €"), true},
        {"a fortune file",
         signs + "%\n" + windows1250.mid(5) + "%\n",
         Form::Fortune,
         {"„Café” – €", "DÓŁ"},
         true},
        {"a tip file",
         "\"" + signs.chopped(1) + "\"\r\n\"D\xd3\xa3\"\r\n",
         Form::TipFile,
         {"„Café” – €", "DÓŁ"},
         true},
        {"small letters in Windows-1250",
         utf8 + "Polacy zwyci\xEA\xBF\xB9!\n",
         Form::Lines,
         {"Żółw", "Polacy zwyciężą!"},
         true},
        // Real text in UTF-8 whose bytes are no Polish letters of the code page, and a line
        // behind a byte order mark, which says UTF-8 for all of them, are UTF-8.
        {"lines of other languages",
         utf8 + QString("gssapi і sspi\nObiektyw 50 mm ƒ/1.8\nNgười Việt\nВт\nModalias'ы\n"
                        "Gwichʼin\n")
                    .toUtf8(),
         Form::Lines,
         {"Żółw", "gssapi і sspi", "Obiektyw 50 mm ƒ/1.8", "Người Việt", "Вт", "Modalias'ы",
          "Gwichʼin"},
         false},
        {"after a byte order mark",
         TextEncoding::byteOrderMark + utf8 + "D\xd3\xa3\n",
         Form::Lines,
         {"Żółw", "Dӣ"},
         false},
        // Such a character beside one that tells UTF-8 is UTF-8.
        {"Cyrillic in UTF-8",
         signs + QString("Дӣм и рь\n").toUtf8(),
         Form::Lines,
         {"„Café” – €", "Дӣм и рь"},
         false},
    };
    for (const Case& c : cases) {
        const TextTips::Read read = TextTips::read(c.file);
        EXPECT_EQ(read.form, c.form) << c.name;
        EXPECT_EQ(read.tips, c.tips) << c.name;
        EXPECT_EQ(read.partlyUtf8, c.partlyUtf8) << c.name;
    }
}

TEST(TextTipsTest, SaysWhichCodePageItReadAndRefusesWhatIsNoText)
{
    using Encoding = TextEncoding::Encoding;
    struct Case {
        const char* name;
        QByteArray file;
        Form form;
        QStringList tips;
        Encoding encoding;
        bool guessed;
    };
    const Case cases[] = {
        {"ISO-8859-2 lines",
         "sze\xB6\xE6\n\xA6wit\n",
         Form::Lines,
         {"sześć", "Świt"},
         Encoding::Iso8859_2,
         false},
        {"an ISO-8859-2 tip file",
         "\"sze\xB6\xE6\"\r\n",
         Form::TipFile,
         {"sześć"},
         Encoding::Iso8859_2,
         false},
        {"Windows-1250 lines",
         "sze\x9C\xE6\n",
         Form::Lines,
         {"sześć"},
         Encoding::Windows1250,
         false},
        {"as many letters of each", "\xB1\xB9\n", Form::Lines, {"±ą"}, Encoding::Windows1250, true},
        {"UTF-8 lines", QString("sześć\n").toUtf8(), Form::Lines, {"sześć"}, Encoding::Utf8, false},
        {"UTF-8 lines of Latin letters and no Polish one",
         QString("Voilà le café\nTrès bien\nSeñor\n").toUtf8(),
         Form::Lines,
         {"Voilà le café", "Très bien", "Señor"},
         Encoding::Utf8,
         false},
    };
    for (const Case& c : cases) {
        const TextTips::Read read = TextTips::read(c.file);
        EXPECT_EQ(read.form, c.form) << c.name;
        EXPECT_EQ(read.tips, c.tips) << c.name;
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_EQ(read.encodingGuessed, c.guessed) << c.name;
    }
    try {
        TextTips::read(QByteArray("\0\0\0\x02\0\0\0\x35", 8), "linuxpl.dat");
        ADD_FAILURE() << "an index read as tips";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message(), "Plik „linuxpl.dat” nie jest plikiem tekstowym.");
    }
}

TEST(TextTipsTest, WritesOneTipALineOrAFortuneFileThatReadsBackTheSame)
{
    const QStringList tips = {"Żółw idzie, powoli", "Kot  i \"pies\"", "100%", "語"};
    EXPECT_EQ(TextTips::write(tips, Form::Lines),
              QString("Żółw idzie, powoli\nKot  i \"pies\"\n100%\n語\n").toUtf8());
    for (const Form form : {Form::Lines, Form::Fortune})
        EXPECT_EQ(TextTips::read(TextTips::write(tips, form)).tips, tips) << int(form);
    EXPECT_EQ(TextTips::read(TextTips::write(tips, Form::Fortune)).form, Form::Fortune);
    // Without a Polish letter, UTF-8 of characters the code page lacks needs its mark.
    for (const Form form : {Form::Lines, Form::Fortune})
        EXPECT_EQ(TextTips::read(TextTips::write({"語"}, form)).tips, QStringList{"語"})
            << int(form);

    const QStringList broken = {"pierwszy wiersz\r\ndrugi", "jeden"};
    EXPECT_TRUE(TextTips::anyLineBreak(broken));
    EXPECT_FALSE(TextTips::anyLineBreak(tips));
    EXPECT_EQ(TextTips::write(broken, Form::Lines), "pierwszy wiersz drugi\njeden\n");
    EXPECT_EQ(TextTips::write(broken, Form::Fortune), "pierwszy wiersz\ndrugi\n%\njeden\n%\n");
    // A lone tip of two lines stays one entry, and comes back with its lines.
    EXPECT_EQ(TextTips::read(TextTips::write({broken.first()}, Form::Fortune)).tips,
              QStringList{broken.first()});
}

// For a user who keeps lists in the tip file's code page: Windows-1250 with CR LF, what
// the code page lacks as "?", and read back as Windows-1250.
TEST(TextTipsTest, WritesWindows1250WithCrLf)
{
    const auto windows1250 = TextEncoding::Encoding::Windows1250;
    const QStringList tips = {"Żółw, gęś i źdźbło", "dwa\r\nwiersze", "語"};
    EXPECT_EQ(TextTips::write(tips, Form::Lines, windows1250), "\xaf\xf3\xb3w, g\xea\x9c i \x9f"
                                                               "d\x9f"
                                                               "b\xb3o\r\ndwa wiersze\r\n?\r\n");
    EXPECT_EQ(TextTips::write(tips.mid(1, 1), Form::Fortune, windows1250),
              "dwa\r\nwiersze\r\n%\r\n");
    for (const Form form : {Form::Lines, Form::Fortune}) {
        const TextTips::Read read =
            TextTips::read(TextTips::write(tips.mid(0, 2), form, windows1250));
        EXPECT_EQ(read.encoding, windows1250) << int(form);
        EXPECT_EQ(read.tips.first(), tips.first()) << int(form);
        EXPECT_EQ(read.form, form) << int(form);
    }
}

QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Every saying of Debian's Polish fortune files comes in whole: one tip an entry, with
// every character of it.
TEST(TextTipsTest, PolishFortuneFilesComeInWithEveryTipWhole)
{
    const auto fortunes = PolishFortunes::files();
    ASSERT_FALSE(fortunes.isEmpty()) << "fortunes-pl is not installed: scripts/setup.sh test";
    for (const auto& [name, bytes] : fortunes) {
        // Each entry's characters but its spaces, from one line of "%" to the next.
        QStringList entries{QString()};
        for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
            if (withoutSpaces(line) == "%")
                entries << QString();
            else
                entries.last() += withoutSpaces(line);
        }
        entries.removeAll(QString());
        const TextTips::Read read = TextTips::read(bytes);
        EXPECT_EQ(read.form, Form::Fortune) << name.toStdString();
        ASSERT_EQ(read.tips.size(), entries.size()) << name.toStdString();
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(withoutSpaces(read.tips.at(i)), entries.at(i))
                << name.toStdString() << " " << i;
    }
    EXPECT_GT(fortunes.size(), 50);
}

} // namespace
