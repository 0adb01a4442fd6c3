// SPDX-License-Identifier: MIT
#include "TipList.h"
#include "ProgramFolderFixture.h"
#include "RuntimeError.h"
#include "TipEdits.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds a tip as the user's change does.
void add(TipList& list, const QString& typed)
{
    TipEdits(list).add(typed);
}

// Each test gets its own program folder from ProgramFolderFixture and an unstarted TipList. tips()
// reads the model's current strings.
class TipListTest : public ::testing::Test {
protected:
    QStringList tips() const { return m_list.model().stringList(); }

    ProgramFolderFixture m_folder;
    TipList m_list;
};

// Only an absent or empty file gives the single default tip. In every case start reports no
// problem and selects row 0.
TEST_F(TipListTest, StartFallsBackToTheDefaultTipOnlyWhenNothingWasRead)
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
        // The file is removed first, so the "missing" case really has none. A null QByteArray
        // skips the write, while the non-null empty literal writes an empty file.
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.file.isNull())
            m_folder.write("zevodu.dat", c.file);
        TipList list;
        EXPECT_EQ(list.start(m_folder.path()), std::nullopt) << c.name;
        EXPECT_EQ(list.model().stringList(), c.tips) << c.name;
        EXPECT_EQ(list.selected(), 0) << c.name;
    }
}

TEST_F(TipListTest, StartReportsAFileThatExistsButCannotBeRead)
{
    // A directory under the tip file's name exists but cannot be read as a file. start returns a
    // problem that names the file, and the list still falls back to the default tip.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    const std::optional<QString> problem = m_list.start(m_folder.path());
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("zevodu.dat"));
    EXPECT_EQ(tips(), QStringList{"Oto pierwsza zevodu"});
}

TEST_F(TipListTest, TypedTipsAreStoredAsTheyWillReadBack)
{
    // storedForm turns straight double quotes into opening and closing typographic quotes in turn.
    // Each line break or tab becomes one space, with CR LF counting as one break. Characters that
    // Windows-1250 cannot hold become "?", so the emoji gives a single "?".
    const std::pair<QString, QString> cases[] = {
        {"say \"hi\" and \"bye\"", "say „hi” and „bye”"},
        {"a\r\nb\tc\nd\re", "a b c d e"},
        {"Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
        {"語 😀", "? ?"},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(TipList::storedForm(typed), stored) << typed.toStdString();
}

TEST_F(TipListTest, StraightQuotesFromABareFieldSurviveTheSave)
{
    // A hand-written line without quotes may hold straight quotes; saved in quotes
    // as they are, the tip would be cut at the first one.
    m_folder.write("zevodu.dat", "Powiedzia\xb3 \"tak\" i \"nie\"\r\n");
    // The bare line's straight quotes are already typographic after start, so writing the tip
    // inside quotes cannot end the field early, and the re-read list matches.
    m_list.start(m_folder.path());
    EXPECT_EQ(tips(), QStringList{"Powiedział „tak” i „nie”"});
    m_list.save();
    TipList again;
    again.start(m_folder.path());
    EXPECT_EQ(again.model().stringList(), tips());
}

// An empty text is appended like any other, and the selection stays on row 0.
TEST_F(TipListTest, AddAppendsWithoutMovingTheSelection)
{
    m_list.start(m_folder.path());
    add(m_list, "druga, z przecinkiem");
    add(m_list, "");
    EXPECT_EQ(tips(), QStringList({"Oto pierwsza zevodu", "druga, z przecinkiem", ""}));
    EXPECT_EQ(m_list.selected(), 0);
}

// removeSelected drops the selected row and leaves the selection at -1 with an invalid current
// index. With nothing selected, it changes nothing. After select(1) on [b, c], it removes "c".
TEST_F(TipListTest, DeleteRemovesTheSelectedTipAndLeavesNoneSelected)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n\"b\"\r\n\"c\"\r\n");
    m_list.start(m_folder.path());
    TipEdits edits(m_list);
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b", "c"}));
    EXPECT_EQ(m_list.selected(), -1);
    EXPECT_FALSE(m_list.selectionModel().currentIndex().isValid());
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b", "c"}));
    m_list.select(1);
    edits.removeSelected();
    EXPECT_EQ(tips(), QStringList({"b"}));
    EXPECT_EQ(m_list.selected(), -1);
}

TEST_F(TipListTest, SaveWritesTheListInOrder)
{
    m_list.start(m_folder.path());
    add(m_list, "Zażółć, \"gęślą\"");
    add(m_list, "");
    m_list.save();
    // Every tip is saved in quotes, in Windows-1250 bytes, with CR LF after each. Straight quotes
    // are saved as typographic ones, and the empty tip is written as a pair of quotes rather than
    // dropped.
    EXPECT_EQ(
        m_folder.read("zevodu.dat"),
        "\"Oto pierwsza zevodu\"\r\n\"Za\xbf\xf3\xb3\xe6, \x84g\xea\x9cl\xb9\x94\"\r\n\"\"\r\n");

    TipList again;
    again.start(m_folder.path());
    EXPECT_EQ(again.model().stringList(), tips());
}

TEST_F(TipListTest, ClearedListSavesAnEmptyFile)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_list.start(m_folder.path());
    // setTexts({}) leaves no tips, and save writes zero bytes rather than the default tip.
    m_list.setTexts({});
    m_list.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "");
}

TEST_F(TipListTest, LoadAndSaveKeepEveryByteOfAWrittenFile)
{
    QByteArray file;
    // Every byte value except the quote, CR and LF appears three times inside quotes, so load and
    // save must round-trip each of them unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '"' && byte != '\r' && byte != '\n')
            file += "\"" + QByteArray(3, char(byte)) + "\"\r\n";
    }
    file += "007\r\n"; // a bare number keeps its digits, but gains quotes
    m_folder.write("zevodu.dat", file);
    m_list.start(m_folder.path());
    m_list.save();
    // QByteArray::replace changes file in place and returns it, so the expectation is the written
    // file with quotes added around the bare number.
    EXPECT_EQ(m_folder.read("zevodu.dat"), file.replace("007\r\n", "\"007\"\r\n"));
}

} // namespace

namespace {

// fileChangedSinceKnown compares the file with what the list last read or wrote. A change of bytes
// at the same size, growth, removal, appearance and emptying each count as changed.
TEST_F(TipListTest, KnowsWhenSomeoneElseChangedTheFile)
{
    struct Case {
        const char* name;
        QByteArray atStart; // null: no file
        QByteArray later;   // null: removed
        bool changed;
    };
    const Case cases[] = {
        {"untouched", "\"a\"\r\n", "\"a\"\r\n", false},
        {"same size, other bytes", "\"a\"\r\n", "\"b\"\r\n", true},
        {"longer", "\"a\"\r\n", "\"a\"\r\n\"b\"\r\n", true},
        {"removed", "\"a\"\r\n", QByteArray(), true},
        {"appeared", QByteArray(), "\"a\"\r\n", true},
        {"emptied", "\"a\"\r\n", "", true},
    };
    for (const Case& c : cases) {
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.atStart.isNull())
            m_folder.write("zevodu.dat", c.atStart);
        TipList list;
        list.start(m_folder.path());
        // The file is removed before the "later" state is written, so that state fully replaces
        // the one at start, including having no file.
        QFile::remove(m_folder.filePath("zevodu.dat"));
        if (!c.later.isNull())
            m_folder.write("zevodu.dat", c.later);
        // Once saved, the list knows what the file holds, so the check must turn false whatever
        // state the file was in.
        EXPECT_EQ(list.fileChangedSinceKnown(), c.changed) << c.name;
        // What the list writes is what it knows the file holds from then on.
        list.save();
        EXPECT_FALSE(list.fileChangedSinceKnown()) << c.name;
    }
}

// saveWithoutAsking refuses when the file changed after start. It returns a message naming the
// file in typographic quotes and leaves the other editor's content untouched. A list started on
// that content saves normally. A list whose start failed on a directory also refuses, and the
// directory stays.
TEST_F(TipListTest, SavingWithoutAskingLeavesAFileItShouldNotReplace)
{
    m_folder.write("zevodu.dat", "\"a\"\r\n");
    m_list.start(m_folder.path());
    add(m_list, "b");
    m_folder.write("zevodu.dat", "\"inny edytor\"\r\n");
    const std::optional<QString> refused = m_list.saveWithoutAsking();
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains("„zevodu.dat”")) << refused->toStdString();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n");

    TipList again;
    again.start(m_folder.path());
    add(again, "c");
    EXPECT_EQ(again.saveWithoutAsking(), std::nullopt);
    // The list started on the other editor's file saves its full list: that editor's tip followed
    // by "c".
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"inny edytor\"\r\n\"c\"\r\n");

    ASSERT_TRUE(QFile::remove(m_folder.filePath("zevodu.dat")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    TipList unread;
    ASSERT_TRUE(unread.start(m_folder.path()).has_value());
    EXPECT_TRUE(unread.saveWithoutAsking().has_value());
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
}

// The save writes in the program folder or nowhere, whatever directory is current.
TEST_F(TipListTest, SaveWritesOnlyInTheProgramFolder)
{
    // save resolves the file against the folder given to start, not the current directory. When
    // that folder does not exist, save throws RuntimeError and creates nothing in the current
    // directory.
    QTemporaryDir elsewhere;
    m_list.start(m_folder.path());
    QDir::setCurrent(elsewhere.path());
    m_list.save();
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"Oto pierwsza zevodu\"\r\n");

    TipList lost;
    lost.start(m_folder.filePath("no such folder"));
    QDir::setCurrent(elsewhere.path());
    EXPECT_THROW(lost.save(), RuntimeError);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

} // namespace

namespace {

// Text after a closing quote cannot be saved back: the start says where it is, so
// that the question before replacing a file not read in full protects that line.
TEST_F(TipListTest, TextAfterAClosingQuoteIsAProblemNamingItsLine)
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
        TipList list;
        const std::optional<QString> problem = list.start(m_folder.path());
        EXPECT_EQ(list.texts(), c.tips) << c.file.constData();
        if (c.problem) {
            ASSERT_TRUE(problem.has_value()) << c.file.constData();
            EXPECT_TRUE(problem->contains(c.problem)) << problem->toStdString();
            EXPECT_TRUE(list.saveWithoutAsking().has_value());
            EXPECT_EQ(m_folder.read("zevodu.dat"), c.file);
        } else {
            EXPECT_EQ(problem, std::nullopt) << c.file.constData();
        }
    }
}

} // namespace
