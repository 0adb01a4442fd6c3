// SPDX-License-Identifier: MIT
#include "EditorSession.h"
#include "AddressSpaceLimit.h"
#include "FileSizeLimit.h"
#include "ProgramFolderFixture.h"
#include "SessionMessages.h"
#include "TipFile.h"
#include "TipList.h"
#include "TipListRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

class EditorSessionTest : public ::testing::Test {
protected:
    // A text file of the user's, away from the program folder.
    QString userFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A run whose list could not replace the file at each end where nobody could be
    // asked: each of the tips is a list kept in the recovery folder, in this order.
    static void keepLists(const ProgramFolderFixture& folder, const QStringList& tips)
    {
        folder.write("zevodu.dat", "\"a\"\r\n");
        TipFile earlier(folder.path());
        TipList list;
        earlier.load(list);
        folder.write("zevodu.dat", "\"inny edytor\"\r\n");
        for (const QString& tip : tips)
            ASSERT_TRUE(earlier.saveUnattended({tip}).has_value());
    }

    ProgramFolderFixture m_folder;
    QTemporaryDir m_home;
};

TEST_F(EditorSessionTest, TheStartWordsOneNoticeAndOffersTheNewestKeptList)
{
    struct Case {
        const char* name;
        QByteArray file;
        QStringList kept;
        // Parts of the notice, and of the question offering the kept list.
        QStringList notice;
        QString question;
    };
    const Case cases[] = {
        {"nothing to tell", "\"a\"\r\n", {}, {}, {}},
        {"in UTF-8", "\"Zażółć\"\r\n", {}, {"kodowaniu UTF-8"}, {}},
        {"one kept list", "\"a\"\r\n", {"pierwsza"}, {"jest plik"}, "z tego pliku"},
        {"two kept lists, written in the same second",
         "\"a\"\r\n",
         {"pierwsza", "druga"},
         {"2 pliki"},
         "z najnowszego z nich"},
        // Windows-1250 without a Polish letter, whose bytes another code page reads as
        // letters: the editor wrote it, and it comes back as written.
        {"a kept list of signs",
         "\"a\"\r\n",
         {"Temperatura ±5 stopni, akapit ¶"},
         {"jest plik"},
         "z tego pliku"},
        {"a file cut short by text after a quote and a kept list",
         "\"a\"x\r\n",
         {"pierwsza"},
         {"Nie udało się wczytać w całości", "Wiersz 1", "jest plik"},
         "z tego pliku"},
    };
    for (const Case& c : cases) {
        ProgramFolderFixture folder;
        keepLists(folder, c.kept);
        folder.write("zevodu.dat", c.file);
        EditorSession session(folder.path());
        const EditorSession::Start start = session.start();
        for (const QString& part : c.notice)
            EXPECT_TRUE(start.notice.value_or(QString()).contains(part))
                << c.name << ": " << start.notice.value_or(QString()).toStdString();
        EXPECT_EQ(start.notice.has_value(), !c.notice.isEmpty()) << c.name;
        if (c.kept.isEmpty()) {
            EXPECT_FALSE(start.notice.value_or(QString()).contains("Zaimportować")) << c.name;
            EXPECT_EQ(start.keptList, std::nullopt) << c.name;
            continue;
        }
        EXPECT_TRUE(start.notice.value_or(QString()).contains(c.question)) << c.name;
        ASSERT_TRUE(start.keptList.has_value()) << c.name;
        // The newest is the last list kept, which the question names where there are more.
        const EditorSession::Import kept = session.readKeptList(*start.keptList);
        EXPECT_EQ(kept.tips, QStringList{c.kept.last()}) << c.name;
        if (c.kept.size() > 1) {
            EXPECT_TRUE(start.notice->contains(QFileInfo(*start.keptList).fileName())) << c.name;
        }
        // Each kept list is offered once.
        EXPECT_EQ(EditorSession(folder.path()).start().keptList, std::nullopt) << c.name;
    }
}

TEST_F(EditorSessionTest, AnImportSaysWhatItBringsAndAsksBeforeCharactersTheFileCannotHold)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        EditorSession::Import::Kind kind;
        QStringList tips;
        QString message;
        bool stored;
    };
    using Kind = EditorSession::Import::Kind;
    const Case cases[] = {
        {"plain lines", "jeden\ndwa\n", Kind::Ready, {"jeden", "dwa"}, {}, true},
        {"a quote and a tab",
         "jeden\n\"dwa\"\tb\n",
         Kind::Ready,
         {"jeden", "\"dwa\"\tb"},
         {},
         false},
        {"nothing in it", "\n\n", Kind::Empty, {}, "W pliku „porady.txt” nie ma porad.", false},
        {"a snowman in the second tip",
         "jeden\nbałwan \xe2\x98\x83\n",
         Kind::Ask,
         {"jeden", "bałwan ☃"},
         "Mają je porady nr 2 (z 2 w tym pliku)",
         false},
        {"not text",
         QByteArray("\0\1\2\3", 4),
         Kind::Failed,
         {},
         "Nie udało się zaimportować",
         false},
    };
    EditorSession session(m_folder.path());
    session.start();
    for (const Case& c : cases) {
        const EditorSession::Import import =
            session.readImport(userFile(QStringLiteral("porady.txt"), c.bytes));
        EXPECT_EQ(import.kind, c.kind) << c.name;
        EXPECT_EQ(import.tips, c.tips) << c.name;
        EXPECT_EQ(import.stored, c.stored) << c.name;
        EXPECT_TRUE(import.message.contains(c.message))
            << c.name << ": " << import.message.toStdString();
    }
    const EditorSession::Import missing =
        session.readImport(m_home.filePath(QStringLiteral("brak.txt")));
    EXPECT_EQ(missing.kind, Kind::Failed);

    // The tips come in after the selected tip, the last of them selected.
    const EditorSession::Import two =
        session.readImport(userFile(QStringLiteral("50% porad.txt"), "jeden\ndwa\n"));
    ASSERT_TRUE(two.stored);
    EXPECT_EQ(session.bringIn(two, two.tips, 0).notices,
              QStringList{QStringLiteral("Zaimportowano 2 porady z pliku „50% porad.txt”; są "
                                         "teraz na miejscach nr 2–3.")});
    EXPECT_EQ(session.tips().model().stringList(),
              QStringList({"Oto pierwsza zevodu", "jeden", "dwa"}));
    EXPECT_EQ(session.tips().selected(), 2);
    EXPECT_EQ(session.importDeclined(two).toStdString(),
              QStringLiteral("Nie zaimportowano porad z pliku „50% porad.txt”.").toStdString());
}

// An import names the encoding it read the file in where that was a guess, the older
// code page or lines of two encodings, in the words of what it did; otherwise nothing.
TEST_F(EditorSessionTest, AnImportNamesTheEncodingItChoseWhereTheBytesLeftAChoice)
{
    const QString windows1250 = "Plik odczytano w stronie kodowej Windows-1250.";
    const QString iso = "Plik odczytano w kodowaniu ISO-8859-2.";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString tip;
        QString notice;
    };
    const Case cases[] = {
        {"as many letters of each code page", "\xB1\xB9\n", "±ą", windows1250},
        {"no letter that tells the code pages apart", "\xA9 \xAE\n", "© ®", windows1250},
        {"ISO-8859-2", "sze\xB6\xE6\n", "sześć", iso},
        {"more letters of ISO-8859-2", "\xB1\xB6\xB9\n", "ąśš", iso},
        {"lines of two encodings", "\xC5\xBC\xC3\xB3\xC5\x82w\n\xC5\xBC\n\xBF\xF3\xB3w\n", "żółw",
         "Nie wszystkie wiersze pliku były w UTF-8: pozostałe odczytano w stronie kodowej "
         "Windows-1250."},
        {"Windows-1250", "sze\x9C\xE6\n", "sześć", QString()},
        {"UTF-8", "sze\xC5\x9B\xC4\x87\n", "sześć", QString()},
        {"UTF-8 of Latin letters", "caf\xC3\xA9 na\xC3\xAFve\n", "café naïve", QString()},
        {"UTF-8 of Latin letters and an emoji", QString("Voilà le café 👍\n").toUtf8(),
         "Voilà le café 👍", QString()},
        {"UTF-8 of Cyrillic", QString("Дом\n").toUtf8(), "Дом", QString()},
        {"UTF-8 of nothing but Hebrew", QString("שלום\n").toUtf8(), "×©×ś×•×ť", windows1250},
    };
    const EditorSession session(m_folder.path());
    for (const Case& c : cases) {
        const EditorSession::Import import =
            session.readImport(userFile(QStringLiteral("porady.txt"), c.bytes));
        EXPECT_EQ(import.tips.value(0), c.tip) << c.name;
        EXPECT_EQ(import.encodingNotice, c.notice) << c.name;
    }
}

TEST_F(EditorSessionTest, AnExportIsRefusedTheProgramsFilesAndReportsAFailedWrite)
{
    m_folder.write("zevodu.dat", "\"jeden\"\r\n\"dwa\ntrzy\"\r\n");
    EditorSession session(m_folder.path());
    session.start();

    const std::optional<QString> refusal = session.exportRefusal(m_folder.filePath("zevodu.dat"));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->startsWith("Nie udało się wyeksportować porad.\n"));
    EXPECT_TRUE(refusal->endsWith(" Wybierz inny plik.")) << refusal->toStdString();

    const QString protectedFile = userFile(QStringLiteral("chroniony.txt"), "stare\n");
    ASSERT_EQ(::chmod(QFile::encodeName(protectedFile).constData(), 0444), 0);
    EXPECT_TRUE(session.exportRefusal(protectedFile).has_value());
    EXPECT_EQ(session.exportRefusal(m_home.filePath(QStringLiteral("nowy.txt"))), std::nullopt);

    EXPECT_TRUE(session.exportLosesLineBreaks(TextTips::Form::Lines));
    EXPECT_FALSE(session.exportLosesLineBreaks(TextTips::Form::Fortune));

    const EditorSession::Done written =
        session.exportTo(m_home.filePath(QStringLiteral("nowy.txt")), TextTips::Form::Fortune);
    EXPECT_TRUE(written.done);
    EXPECT_EQ(written.text, QStringLiteral("Zapisano listę porad w pliku „nowy.txt”."));
    const EditorSession::Done failed =
        session.exportTo(m_home.filePath(QStringLiteral("brak/nowy.txt")), TextTips::Form::Lines);
    EXPECT_FALSE(failed.done);
    EXPECT_TRUE(failed.text.startsWith("Nie udało się wyeksportować porad.\n"));
}

// The save asks before replacing a file it may not simply replace, and says when it
// failed; the answers decide, and the file is touched only where the list is saved.
TEST_F(EditorSessionTest, ASaveSavesAsksOrSaysWhyNot)
{
    struct Case {
        const char* name;
        // Another editor's save after the start.
        QByteArray writtenSince;
        bool diskFull;
        // The answer to the question before replacing.
        QuitChoice answer;
        // The start of what was asked, in order.
        QStringList asked;
        QuitChoice choice;
    };
    const QString changed = "replace: Plik „zevodu.dat” zmienił się od chwili";
    const QString failed = "failed: Nie zapisano porad.\n";
    const Case cases[] = {
        {"as read", {}, false, QuitChoice::Stay, {}, QuitChoice::Save},
        {"written since, replaced",
         "\"inna\"\r\n",
         false,
         QuitChoice::Save,
         {changed},
         QuitChoice::Save},
        {"written since, kept",
         "\"inna\"\r\n",
         false,
         QuitChoice::QuitWithoutSaving,
         {changed},
         QuitChoice::QuitWithoutSaving},
        {"written since, stayed",
         "\"inna\"\r\n",
         false,
         QuitChoice::Stay,
         {changed},
         QuitChoice::Stay},
        {"disk full", {}, true, QuitChoice::Save, {failed}, QuitChoice::QuitWithoutSaving},
        {"written since, then disk full",
         "\"inna\"\r\n",
         true,
         QuitChoice::Save,
         {changed, failed},
         QuitChoice::QuitWithoutSaving},
    };
    for (const Case& c : cases) {
        ProgramFolderFixture folder;
        folder.write("zevodu.dat", "\"stara\"\r\n");
        EditorSession session(folder.path());
        session.start();
        session.edits().clear();
        session.add("nowa");
        if (!c.writtenSince.isNull())
            folder.write("zevodu.dat", c.writtenSince);
        const QByteArray before = folder.read("zevodu.dat");
        std::optional<FileSizeLimit> full;
        if (c.diskFull)
            full.emplace(0);
        QStringList asked;
        const EditorSession::Saved saved = session.save(
            [&](const QString& question) {
                asked << "replace: " + question;
                // Nothing is written before the answer.
                EXPECT_EQ(folder.read("zevodu.dat"), before) << c.name;
                return c.answer;
            },
            [&](const QString& problem) {
                asked << "failed: " + problem;
                return QuitChoice::QuitWithoutSaving;
            });
        ASSERT_EQ(asked.size(), c.asked.size()) << c.name;
        for (int i = 0; i < asked.size(); ++i)
            EXPECT_TRUE(asked[i].startsWith(c.asked[i]))
                << c.name << ": " << asked[i].toStdString();
        EXPECT_EQ(saved.choice, c.choice) << c.name;
        const bool written = c.choice == QuitChoice::Save;
        EXPECT_EQ(saved.notice, written
                                    ? QStringLiteral("Zapisano listę porad w pliku „zevodu.dat”.")
                                    : QString())
            << c.name;
        EXPECT_EQ(folder.read("zevodu.dat"), written ? "\"nowa\"\r\n" : before) << c.name;
    }
}

// Every growth of the list is weighed before it is made: where the list box has no
// room for its rows (an import, the redo of an import, the undo of a Clear, even one
// typed tip), it is refused with "Brak pamięci." and the list as it was, and can be
// made once there is room. Room for a few rows takes a few rows.
TEST_F(EditorSessionTest, AGrowthTheListBoxHasNoRoomForIsRefusedAndTheListStays)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    EditorSession session(m_folder.path());
    session.start();
    ASSERT_EQ(session.add("wpisana").problem, std::nullopt);
    constexpr int many = 1'000'000;
    QByteArray lines;
    for (int i = 0; i < many; ++i)
        lines += "porada " + QByteArray::number(i) + '\n';
    const EditorSession::Import import = session.readImport(userFile("wiele.txt", lines));
    ASSERT_EQ(import.tips.size(), many);

    // Room beside what the process maps now: for the window and three quarters of the
    // many rows, or for less than the window.
    const auto withRoom = [](rlim_t room, const auto& step) {
        const AddressSpaceLimitKept kept;
        limitAddressSpaceToMore(room);
        return step();
    };
    const rlim_t forFewRows =
        TipListRoom::need(0) + (TipListRoom::need(many) - TipListRoom::need(0)) * 3 / 4;
    const rlim_t forNoRow = TipListRoom::need(0) / 2;
    const QString noMemory = QStringLiteral("Brak pamięci.");
    const auto texts = [&session] { return session.tips().model().stringList(); };
    const QStringList two = {"a", "wpisana"};
    QUndoStack& stack = session.edits().stack();

    EXPECT_EQ(withRoom(forFewRows, [&] { return session.bringIn(import, import.tips, 0); }).problem,
              "Nie udało się zaimportować porad.\n" + noMemory);
    EXPECT_EQ(texts(), two);
    EXPECT_EQ(stack.count(), 1);

    ASSERT_EQ(session.bringIn(import, import.tips, 0).problem, std::nullopt);
    ASSERT_EQ(session.undo().problem, std::nullopt);
    EXPECT_EQ(withRoom(forFewRows, [&] { return session.redo(); }).problem, noMemory);
    EXPECT_EQ(texts(), two);
    ASSERT_EQ(session.redo().problem, std::nullopt);
    EXPECT_EQ(texts().size(), many + 2);

    session.edits().clear();
    EXPECT_EQ(withRoom(forFewRows, [&] { return session.undo(); }).problem, noMemory);
    EXPECT_EQ(texts(), QStringList());
    EXPECT_TRUE(stack.canUndo());

    EXPECT_EQ(withRoom(forNoRow, [&] { return session.add("mała"); }).problem, noMemory);
    EXPECT_EQ(withRoom(forFewRows, [&] { return session.add("mała"); }).problem, std::nullopt);
    EXPECT_EQ(texts(), QStringList{"mała"});
    // Undoing the typed tip and the Clear, then redoing both, as there is room again.
    ASSERT_EQ(session.undo().problem, std::nullopt);
    ASSERT_EQ(session.undo().problem, std::nullopt);
    EXPECT_EQ(texts().size(), many + 2);
    EXPECT_EQ(withRoom(forFewRows, [&] { return session.redo(); }).problem, std::nullopt);
    EXPECT_EQ(withRoom(forFewRows, [&] { return session.redo(); }).problem, std::nullopt);
    EXPECT_EQ(texts(), QStringList{"mała"});
#endif
}

// After an error the file stays as it is and the list goes to the recovery folder, as
// where nobody can be asked; the line says why and where.
TEST_F(EditorSessionTest, AfterAnErrorTheListIsKeptBesideTheFile)
{
    struct Case {
        const char* name;
        QByteArray file;
        QString cause;
    };
    const Case cases[] = {
        {"read whole", "\"a\"\r\n", "program kończy pracę po błędzie wykonania"},
        {"not read whole", "\"a\"x\r\n", "nie został wczytany w całości"},
    };
    for (const Case& c : cases) {
        ProgramFolderFixture folder;
        folder.write("zevodu.dat", c.file);
        EditorSession session(folder.path());
        session.start();
        session.edits().clear();
        session.add("nowa");
        const QString line = session.keepAfterError();
        EXPECT_EQ(folder.read("zevodu.dat"), c.file) << c.name;
        EXPECT_TRUE(line.contains(c.cause)) << c.name << ": " << line.toStdString();
        // Kept once: nothing is left to keep after that.
        EXPECT_EQ(session.keepAfterError(), QString()) << c.name;
        const std::optional<QString> kept = EditorSession(folder.path()).start().keptList;
        ASSERT_TRUE(kept.has_value()) << c.name;
        EXPECT_TRUE(line.contains(*kept)) << c.name;
        EXPECT_EQ(session.readImport(*kept).tips, QStringList{"nowa"}) << c.name;
    }
}

// The program's end leaves a saved list's texts to the process instead of freeing them
// one by one; a list still to be saved is not touched.
TEST_F(EditorSessionTest, TheEndLeavesTheListToTheProcessOnlyOnceItIsSaved)
{
    // Twice, as a process that ends more than one session: the second list left goes
    // with the first, and neither comes back.
    for (const QByteArray& file :
         {QByteArray("\"pierwsza\"\r\n\"druga\"\r\n"), QByteArray("\"trzecia\"\r\n")}) {
        m_folder.write("zevodu.dat", file);
        QString first;
        {
            EditorSession session(m_folder.path());
            session.start();
            const int rows = session.tips().model().rowCount();
            first = session.tips().model().stringList().constFirst();
            session.leaveListToTheExit();
            EXPECT_EQ(session.tips().model().rowCount(), rows);
            EXPECT_TRUE(session.saveUnattended().saved);
            session.leaveListToTheExit();
            EXPECT_EQ(session.tips().model().rowCount(), 0);
        }
        EXPECT_EQ(m_folder.read("zevodu.dat"), file);
        // The session is gone and the text was not freed with it: the copy still shares it.
        EXPECT_FALSE(first.isDetached()) << first.toStdString();
    }
}

// What the line and the questions say, in Polish as it counts: each number with its
// form, thousands apart, and no "0 innych".
TEST(SessionMessagesTest, EachMessageSaysItsNumbersInTheirPolishForms)
{
    const QString nbsp(QChar(0x00A0));
    const auto holding = [](qsizetype count) {
        QList<qsizetype> rows;
        for (qsizetype i = 0; i < count; ++i)
            rows << i;
        return rows;
    };
    const std::pair<QString, QString> said[] = {
        {SessionMessages::unstorableQuestion("a.txt", "☃", holding(1), 10),
         "Mają je porady nr 1 (z 10 w tym pliku)."},
        {SessionMessages::unstorableQuestion("a.txt", "☃", holding(5), 10),
         "Mają je porady nr 1, 2, 3, 4, 5 (z 10 w tym pliku)."},
        {SessionMessages::unstorableQuestion("a.txt", "☃", holding(6), 10),
         "Mają je porady nr 1, 2, 3, 4, 5 i 1 inna (z 10 w tym pliku)."},
        {SessionMessages::unstorableQuestion("a.txt", "☃", holding(8), 10),
         "Mają je porady nr 1, 2, 3, 4, 5 i 3 inne (z 10 w tym pliku)."},
        {SessionMessages::unstorableQuestion("a.txt", "☃", holding(1010), 3000),
         "porady nr 1, 2, 3, 4, 5 i 1" + nbsp + "005 innych (z 3" + nbsp + "000 w tym pliku)."},
        {SessionMessages::imported(1, "a.txt", 4),
         "Zaimportowano 1 poradę z pliku „a.txt”; jest teraz na miejscu nr 5."},
        {SessionMessages::imported(1507, "dowcipy", 0),
         "Zaimportowano 1" + nbsp + "507 porad z pliku „dowcipy”; są teraz na miejscach nr 1–1" +
             nbsp + "507."},
        {SessionMessages::repeatedQuestion("a.txt", 1, 1),
         "1 z 1 porady z pliku „a.txt” jest już na liście. Pominąć ją w imporcie?"},
        {SessionMessages::repeatedQuestion("a.txt", 3, 712),
         "3 z 712 porad z pliku „a.txt” są już na liście. Pominąć je w imporcie?"},
        {SessionMessages::skippedRepeated(12), "Pominięto 12 porad, które były już na liście."},
        {SessionMessages::skippedRepeated(1), "Pominięto 1 poradę, która była już na liście."},
        {SessionMessages::cleared(3034), "Wyczyszczono listę: usunięto 3" + nbsp + "034 porady."},
        {SessionMessages::deleted(0), "Usunięto poradę nr 1."},
        {SessionMessages::moved(3035, 0),
         "Przeniesiono poradę nr 3" + nbsp + "036 na miejsce nr 1."},
        {SessionMessages::addedBeyondViewer(100), "Dodano poradę nr 101."},
        {SessionMessages::beyondViewer(101),
         "Przeglądarka porad pokaże tylko pierwsze 100 porad, a 1 dalszej nie."},
        {SessionMessages::beyondViewer(3035),
         "Przeglądarka porad pokaże tylko pierwsze 100 porad, a 2" + nbsp + "935 dalszych nie."},
        {SessionMessages::beyondViewer(100), ""},
    };
    for (const auto& [message, part] : said) {
        if (part.isEmpty()) {
            EXPECT_EQ(message.toStdString(), std::string());
        } else {
            EXPECT_TRUE(message.contains(part))
                << message.toStdString() << "\nwithout: " << part.toStdString();
        }
    }
}

} // namespace
