// SPDX-License-Identifier: MIT
#include "TipFile.h"
#include "FolderLock.h"
#include "ProgramFolderFixture.h"
#include "RuntimeError.h"
#include "TipEdits.h"
#include "TipList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The editor's list and its file, as the window holds them.
struct Editor {
    explicit Editor(const QString& folder)
        : file(folder)
    {}
    std::optional<QString> start() { return file.load(list).problem; }
    QStringList tips() const { return list.texts(); }
    void save() { file.replace(list.texts()); }
    bool fileChanged() const { return file.fileNow() != SavePolicy::FileNow::AsKnown; }
    std::optional<QString> saveWithoutAsking() { return file.saveUnattended(list.texts()); }
    // Adds a tip as the user's change does.
    void add(const QString& typed) { TipEdits(list).add(typed); }

    TipFile file;
    TipList list;
};

class TipFileTest : public ::testing::Test {
protected:
    ProgramFolderFixture m_folder;
    Editor m_editor{m_folder.path()};
};

TEST_F(TipFileTest, StartFallsBackToTheDefaultTipOnlyWhenNothingWasRead)
{
    struct Case {
        const char* name;
        QByteArray file;
        QStringList tips;
    };
    const Case cases[] = {
        {"missing", QByteArray(), {"Oto pierwsza zevodu"}},
        {"empty", "", {"Oto pierwsza zevodu"}},
        {"two tips", "\"jeden\"\r\n\"dwa\"\r\n", {"jeden", "dwa"}},
    };
    for (const auto& c : cases) {
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.file.isNull())
            m_folder.write("zevodu.dat", c.file);
        Editor editor(m_folder.path());
        EXPECT_EQ(editor.start(), std::nullopt) << c.name;
        EXPECT_EQ(editor.tips(), c.tips) << c.name;
        EXPECT_EQ(editor.list.selected(), 0) << c.name;
    }
}

TEST_F(TipFileTest, StartReportsAFileThatExistsButCannotBeRead)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    const std::optional<QString> problem = m_editor.start();
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("zevodu.dat"));
    EXPECT_EQ(m_editor.file.loadProblem(), problem);
    EXPECT_EQ(m_editor.tips(), QStringList{"Oto pierwsza zevodu"});
}

TEST_F(TipFileTest, StraightQuotesFromABareFieldSurviveTheSave)
{
    // A hand-written line without quotes may hold straight quotes; saved in quotes
    // as they are, the tip would be cut at the first one.
    m_folder.write("zevodu.dat", "Powiedzia\xb3 \"tak\" i \"nie\"\r\n");
    m_editor.start();
    EXPECT_EQ(m_editor.tips(), QStringList{"Powiedział „tak” i „nie”"});
    m_editor.save();
    Editor again(m_folder.path());
    again.start();
    EXPECT_EQ(again.tips(), m_editor.tips());
}

TEST_F(TipFileTest, SaveWritesTheListInOrder)
{
    m_editor.start();
    m_editor.add("Zażółć, \"gęślą\"");
    m_editor.add("");
    m_editor.save();
    EXPECT_EQ(
        m_folder.read("zevodu.dat"),
        "\"Oto pierwsza zevodu\"\r\n\"Za\xbf\xf3\xb3\xe6, \x84g\xea\x9cl\xb9\x94\"\r\n\"\"\r\n");

    Editor again(m_folder.path());
    again.start();
    EXPECT_EQ(again.tips(), m_editor.tips());
}

TEST_F(TipFileTest, ClearedListSavesAnEmptyFile)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_editor.start();
    m_editor.list.remove(0, m_editor.list.count());
    m_editor.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "");
}

TEST_F(TipFileTest, LoadAndSaveKeepEveryByteOfAWrittenFile)
{
    QByteArray file;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '"' && byte != '\r' && byte != '\n')
            file += "\"" + QByteArray(3, char(byte)) + "\"\r\n";
    }
    file += "007\r\n"; // a bare number keeps its digits, but gains quotes
    m_folder.write("zevodu.dat", file);
    m_editor.start();
    m_editor.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), file.replace("007\r\n", "\"007\"\r\n"));
}

TEST_F(TipFileTest, KnowsWhenSomeoneElseChangedTheFile)
{
    struct Case {
        const char* name;
        QByteArray atStart; // null: no file
        QByteArray later;   // null: removed
        SavePolicy::FileNow now;
    };
    using Now = SavePolicy::FileNow;
    const Case cases[] = {
        {"untouched", "\"a\"\r\n", "\"a\"\r\n", Now::AsKnown},
        {"same size, other bytes", "\"a\"\r\n", "\"b\"\r\n", Now::Changed},
        {"longer", "\"a\"\r\n", "\"a\"\r\n\"b\"\r\n", Now::Changed},
        {"removed", "\"a\"\r\n", QByteArray(), Now::Missing},
        {"appeared", QByteArray(), "\"a\"\r\n", Now::Changed},
        {"emptied", "\"a\"\r\n", "", Now::Changed},
        {"still missing", QByteArray(), QByteArray(), Now::Missing},
    };
    for (const Case& c : cases) {
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.atStart.isNull())
            m_folder.write("zevodu.dat", c.atStart);
        Editor editor(m_folder.path());
        editor.start();
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.later.isNull())
            m_folder.write("zevodu.dat", c.later);
        EXPECT_EQ(editor.file.fileNow(), c.now) << c.name;
        // What the list writes is what it knows the file holds from then on.
        editor.save();
        EXPECT_FALSE(editor.fileChanged()) << c.name;
    }
}

TEST_F(TipFileTest, SavingWithoutAskingLeavesAFileItShouldNotReplace)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_editor.start();
    m_editor.add("b");
    m_folder.write("zevodu.dat", "\"inny edytor\"\r\n");
    const std::optional<QString> refused = m_editor.saveWithoutAsking();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains("„zevodu.dat”")) << refused->toStdString();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n");

    Editor again(m_folder.path());
    again.start();
    again.add("c");
    EXPECT_EQ(again.saveWithoutAsking(), std::nullopt);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n\"c\"\r\n");

    ASSERT_TRUE(QFile::remove(m_folder.filePath("zevodu.dat")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    Editor unread(m_folder.path());
    ASSERT_TRUE(unread.start().has_value());
    EXPECT_TRUE(unread.saveWithoutAsking().has_value());
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

// The save writes in the program folder or nowhere, whatever directory is current.
TEST_F(TipFileTest, SaveWritesOnlyInTheProgramFolder)
{
    QTemporaryDir elsewhere;
    m_editor.start();
    QDir::setCurrent(elsewhere.path());
    m_editor.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"Oto pierwsza zevodu\"\r\n");

    Editor lost(m_folder.filePath("no such folder"));
    lost.start();
    QDir::setCurrent(elsewhere.path());
    EXPECT_THROW(lost.save(), RuntimeError);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// Text after a closing quote cannot be saved back: the start says where it is, so
// that the question before replacing a file not read in full protects that line.
TEST_F(TipFileTest, TextAfterAClosingQuoteIsAProblemNamingItsLine)
{
    struct Case {
        QByteArray file;
        QStringList tips;
        const char* problem; // nullptr: none
    };
    const Case cases[] = {
        {"\"a\"\r\n\"Kliknij \"OK\" aby zamkn\xb9\xe6 okno\"\r\n",
         {"a", "Kliknij "},
         "Wiersz 2 pliku „zevodu.dat”"},
        {"\"Druga porada\" (dopisek)\r\n", {"Druga porada"}, "Wiersz 1 pliku „zevodu.dat”"},
        {"\"a\"   \r\n\"b\"\r\n", {"a", "b"}, nullptr},
    };
    for (const Case& c : cases) {
        m_folder.write("zevodu.dat", c.file);
        Editor editor(m_folder.path());
        const std::optional<QString> problem = editor.start();
        EXPECT_EQ(editor.tips(), c.tips) << c.file.constData();
        if (c.problem) {
            ASSERT_TRUE(problem.has_value()) << c.file.constData();
            EXPECT_TRUE(problem->contains(c.problem)) << problem->toStdString();
            EXPECT_TRUE(editor.saveWithoutAsking().has_value());
            EXPECT_EQ(m_folder.read("zevodu.dat"), c.file);
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.file.constData();
        }
    }
}

// The files in the state folder that hold a kept list, by name.
QStringList keptFiles(const ProgramFolderFixture& folder)
{
    QStringList kept;
    QDirIterator found(folder.statePath(), {"zevodu-*.dat"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        kept << found.next();
    kept.sort();
    return kept;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Where nobody can choose, neither the file nor the list is lost: the file stays, and
// the list goes whole, in the file's own format, to a new file of the user's own,
// which the next start tells of once.
TEST_F(TipFileTest, WhereNobodyCanBeAskedTheFileStaysAndTheListIsKeptBesideIt)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_editor.start();
    m_editor.add("Zażółć");
    m_folder.write("zevodu.dat", "\"inny edytor\"\r\n");
    const std::optional<QString> first = m_editor.saveWithoutAsking();
    const std::optional<QString> second = m_editor.saveWithoutAsking();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n");
    const QStringList kept = keptFiles(m_folder);
    ASSERT_EQ(kept.size(), 2);
    for (const QString& path : kept)
        EXPECT_EQ(bytesOf(path), "\"a\"\r\n\"Za\xbf\xf3\xb3\xe6\"\r\n") << path.toStdString();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->contains("zmienił się od chwili wczytania")) << first->toStdString();
    EXPECT_TRUE(first->contains("„zevodu.dat” pozostał bez zmian")) << first->toStdString();
    // Each line names its own file: the second did not take the first one's place.
    EXPECT_NE(first->contains(kept.at(0)), second->contains(kept.at(0)));
    EXPECT_NE(first->contains(kept.at(1)), second->contains(kept.at(1)));

    Editor next(m_folder.path());
    const TipFile::Loaded loaded = next.file.load(next.list);
    const std::optional<QString> notice = loaded.recovered;
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains("2")) << notice->toStdString();
    QStringList told = loaded.keptFiles;
    told.sort();
    EXPECT_EQ(told, kept);
    EXPECT_EQ(Editor(m_folder.path()).file.load(next.list).recovered, std::nullopt);
    EXPECT_EQ(keptFiles(m_folder), kept);
}

// A save that fails where nobody can be asked loses nothing either: the list is kept
// the same way, and the line names where.
TEST_F(TipFileTest, WhereNobodyCanBeAskedAFailedSaveKeepsTheListBesideIt)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_editor.start();
    m_editor.add("b");
    // The program folder gone for a moment, as a disk taken out is.
    const QString away = m_folder.path() + "-gone";
    ASSERT_TRUE(QDir().rename(m_folder.path(), away));
    const std::optional<QString> refused = m_editor.saveWithoutAsking();
    ASSERT_TRUE(QDir().rename(away, m_folder.path()));
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n");
    const QStringList kept = keptFiles(m_folder);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(bytesOf(kept.first()), "\"a\"\r\n\"b\"\r\n");
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(kept.first())) << refused->toStdString();
}

// With the file gone there is nothing to replace and nothing to ask about: the list is
// all there is, and it is written on every road.
TEST_F(TipFileTest, AFileRemovedSinceTheStartIsWrittenWithoutAsking)
{
    // Read whole, or not (text after its closing quote).
    for (const QByteArray& atStart : {QByteArray("\"a\"\r\n"), QByteArray("\"a\" dopisek\r\n")}) {
        for (const auto road : {SavePolicy::Road::Attended, SavePolicy::Road::Unattended}) {
            m_folder.write("zevodu.dat", atStart);
            Editor editor(m_folder.path());
            editor.start();
            editor.add("b");
            ASSERT_TRUE(QFile::remove(m_folder.filePath("zevodu.dat")));
            const SavePolicy::Verdict verdict = editor.file.saveIfAllowed(editor.tips(), road);
            EXPECT_EQ(verdict.answer, SavePolicy::Answer::Replace) << atStart.constData();
            EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n") << atStart.constData();
        }
    }
    EXPECT_EQ(keptFiles(m_folder), QStringList());
}

// The look at the file and its replacement are one step for the other editors of ours:
// one that is saving is waited for, and its save is then seen as a change.
TEST_F(TipFileTest, TheCheckAndTheReplacementWaitForAnotherWritersTurn)
{
    using namespace std::chrono_literals;
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_editor.start();
    m_editor.add("b");
    std::optional<FolderLock> other;
    other.emplace(ProgramFolder(m_folder.path()).lock());
    std::thread writer([&] {
        std::this_thread::sleep_for(300ms);
        m_folder.write("zevodu.dat", "\"inny edytor\"\r\n");
        other.reset();
    });
    const SavePolicy::Verdict verdict =
        m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended);
    writer.join();
    EXPECT_EQ(verdict.answer, SavePolicy::Answer::Ask);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n");
}

// A file read as UTF-8 with characters the tip file's code page cannot hold: a save
// would write them as "?", so it is asked about where someone can answer, and both are
// kept where nobody can. Once the user says to replace it, or the list no longer holds
// them, the list is saved as ever.
TEST_F(TipFileTest, CharactersReadFromTheFileBecomeQuestionMarksOnlyOnTheUsersWord)
{
    const QByteArray utf8 = "\"Menu \xe2\x86\x92 Ustawienia \xe2\x9c\x93\"\r\n"
                            "\"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\"\r\n";
    m_folder.write("zevodu.dat", utf8);
    m_editor.start();
    EXPECT_EQ(m_editor.file.charactersLost(m_editor.tips()), QStringLiteral("→✓"));
    const SavePolicy::Verdict asked =
        m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended);
    EXPECT_EQ(asked.answer, SavePolicy::Answer::Ask);
    EXPECT_EQ(asked.reason, SavePolicy::Reason::LosesCharacters);
    const std::optional<QString> unattended = m_editor.saveWithoutAsking();
    ASSERT_TRUE(unattended.has_value());
    EXPECT_TRUE(unattended->contains("nie da się zapisać w kodowaniu Windows-1250"))
        << unattended->toStdString();
    EXPECT_EQ(keptFiles(m_folder).size(), 1);
    EXPECT_EQ(m_folder.read("zevodu.dat"), utf8);

    const QByteArray written = "\"Menu ? Ustawienia ?\"\r\n\"Za\xbf\xf3\xb3\xe6\"\r\n";
    m_editor.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), written);
    EXPECT_EQ(m_editor.file.charactersLost(m_editor.tips()), QString());
    EXPECT_EQ(m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Unattended).answer,
              SavePolicy::Answer::Replace);

    m_folder.write("zevodu.dat", utf8);
    Editor other(m_folder.path());
    other.start();
    other.list.remove(0);
    EXPECT_EQ(other.file.saveIfAllowed(other.tips(), SavePolicy::Road::Unattended).answer,
              SavePolicy::Answer::Replace);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"Za\xbf\xf3\xb3\xe6\"\r\n");
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A tip file its user made read-only is not replaced without a word: asked about where
// someone can answer, kept beside the list where nobody can. Told to replace it, the
// editor keeps its mode, and does not ask again while it holds what the list wrote.
TEST_F(TipFileTest, AWriteProtectedFileIsReplacedOnlyOnTheUsersWordAndStaysProtected)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    const QString file = m_folder.filePath("zevodu.dat");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    m_editor.start();
    m_editor.add("b");
    const SavePolicy::Verdict asked =
        m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended);
    EXPECT_EQ(asked.answer, SavePolicy::Answer::Ask);
    EXPECT_EQ(asked.reason, SavePolicy::Reason::WriteProtected);
    const std::optional<QString> unattended = m_editor.saveWithoutAsking();
    ASSERT_TRUE(unattended.has_value());
    EXPECT_TRUE(unattended->contains("chroniony przed zapisem")) << unattended->toStdString();
    EXPECT_EQ(keptFiles(m_folder).size(), 1);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n");

    m_editor.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n");
    EXPECT_EQ(modeOf(file), 0440u);
    m_editor.add("c");
    for (const auto road : {SavePolicy::Road::Attended, SavePolicy::Road::Unattended})
        EXPECT_EQ(m_editor.file.saveIfAllowed(m_editor.tips(), road).answer,
                  SavePolicy::Answer::Replace);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    EXPECT_EQ(modeOf(file), 0440u);

    // Written by someone else since, it is asked about again.
    ASSERT_TRUE(QFile::remove(file));
    m_folder.write("zevodu.dat", "\"inny\"\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    EXPECT_EQ(m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended).reason,
              SavePolicy::Reason::WriteProtected);
}

// Another user's link in the tip file's place, as in a folder shared with a group: the
// list is not written through it. Told to replace it, the editor replaces the link
// itself, and the file it led to stays as it was.
TEST_F(TipFileTest, AnotherUsersLinkIsReplacedOnlyOnTheUsersWordAndNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user is made by the superuser";
    QTemporaryDir home;
    const QByteArray notes = QFile::encodeName(home.filePath("notes.txt"));
    {
        QFile file(home.filePath("notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("moje notatki\n");
    }
    const QByteArray link = QFile::encodeName(m_folder.filePath("zevodu.dat"));
    ASSERT_EQ(::symlink(notes.constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), 65534, uid_t(-1)), 0);
    m_editor.start();
    m_editor.add("b");
    const SavePolicy::Verdict asked =
        m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended);
    EXPECT_EQ(asked.answer, SavePolicy::Answer::Ask);
    EXPECT_EQ(asked.reason, SavePolicy::Reason::ForeignLink);
    const std::optional<QString> unattended = m_editor.saveWithoutAsking();
    ASSERT_TRUE(unattended.has_value());
    EXPECT_TRUE(unattended->contains("dowiązaniem symbolicznym innego użytkownika"))
        << unattended->toStdString();
    EXPECT_EQ(keptFiles(m_folder).size(), 1);

    m_editor.save();
    EXPECT_EQ(bytesOf(home.filePath("notes.txt")), "moje notatki\n");
    EXPECT_FALSE(QFileInfo(m_folder.filePath("zevodu.dat")).isSymLink());
    EXPECT_TRUE(m_folder.read("zevodu.dat").endsWith("\"b\"\r\n"));
    EXPECT_EQ(m_editor.file.saveIfAllowed(m_editor.tips(), SavePolicy::Road::Attended).answer,
              SavePolicy::Answer::Replace);
}

} // namespace
