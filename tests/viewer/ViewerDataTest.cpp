// SPDX-License-Identifier: MIT
#include "MemoryWriter.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordReader.h"
#include "RuntimeError.h"
#include "ScriptedRandom.h"
#include "ShowAtStartSetting.h"
#include "TipDeck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ViewerDataTest : public ::testing::Test {
protected:
    // Makes the program folder current, so the relative "zevodu.ini" used below names the
    // fixture's file.
    void SetUp() override { QDir::setCurrent(m_folder.path()); }
    // A fresh ProgramFolder on every call, pointing at the fixture's folder.
    ProgramFolder folder() const { return ProgramFolder(m_folder.path()); }

    ProgramFolderFixture m_folder;
};

// A pipe or a device in place of the setting: the viewer is told, to warn; nothing
// blocks, and a store never replaces it.
TEST_F(ViewerDataTest, SettingThatIsNotAFileIsReportedAndKept)
{
    // Each maker puts a non-regular file at zevodu.ini: a named pipe, or a symlink to a device. An
    // ASSERT inside a lambda returns only from that lambda.
    const std::function<void()> makers[] = {
        [] { ASSERT_EQ(::mkfifo("zevodu.ini", 0666), 0); },
        [] { ASSERT_TRUE(QFile::link("/dev/null", "zevodu.ini")); },
        [] { ASSERT_TRUE(QFile::link("/dev/zero", "zevodu.ini")); },
    };
    for (const auto& make : makers) {
        make();
        // Both reading and storing must throw NotRegularFile. The message must name the file in
        // „…” quotes.
        for (const auto& action :
             {std::function<void()>([this] { ShowAtStartSetting::read(folder()); }),
              std::function<void()>([this] { ShowAtStartSetting::store(folder(), 1); })}) {
            try {
                action();
                ADD_FAILURE() << "no error";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.kind(), RuntimeError::Kind::NotRegularFile);
                EXPECT_TRUE(error.message().contains("„zevodu.ini”"))
                    << error.message().toStdString();
            }
        }
        // The store must not have replaced the special file. It is then removed, so the next maker
        // can create its own.
        EXPECT_FALSE(QFileInfo("zevodu.ini").isFile());
        QFile::remove("zevodu.ini");
    }
}

TEST_F(ViewerDataTest, SettingReadsOnlyItsFirstBytes)
{
    struct Case {
        QByteArray bytes;
        std::optional<int> state;
        bool asStoreWritesIt;
    };
    // asStoreWritesIt is true only when the bytes are exactly what a store would write. For
    // example, "1.0" reads as state 1 but is not in the written form.
    const Case cases[] = {
        {"1\r\n", 1, true},
        {"1.0\r\n", 1, false},
        {"\"2\"", 2, false},
        {"1\r\n" + QByteArray(1000000, ' '), 1, false},
        // The number lies past the bytes read: nothing.
        {QByteArray(100, ' ') + "1\r\n", std::nullopt, false},
        {"1.5\r\n", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        m_folder.write("zevodu.ini", c.bytes);
        const std::optional<ShowAtStartSetting::Stored> stored = ShowAtStartSetting::read(folder());
        ASSERT_EQ(stored.has_value(), c.state.has_value()) << c.bytes.left(20).constData();
        if (stored) {
            EXPECT_EQ(stored->state, *c.state) << c.bytes.left(20).constData();
            EXPECT_EQ(stored->asStoreWritesIt, c.asStoreWritesIt) << c.bytes.left(20).constData();
        }
    }
}

// A tip of megabytes is cut as it is read: only the part a view shows is held.
TEST_F(ViewerDataTest, DeckKeepsTheStartOfALongTip)
{
    // The first tip is three million 'ż' characters and the second is "second".
    m_folder.write("zevodu.dat", MemoryWriter::texts({QString(3000000, u'ż'), "second"}));
    ScriptedRandom random;
    TipDeck deck(random, [] { return 0.0; });
    RecordReader reader("zevodu.dat");
    // The 2000 limit cuts the first tip to its first 2000 characters. The second record must still
    // be read whole after it.
    deck.load(reader, 2000);
    ASSERT_EQ(deck.tipCount(), 2);
    EXPECT_EQ(deck.tip(1), QString(2000, u'ż'));
    EXPECT_EQ(deck.tip(2), "second");
}

} // namespace
