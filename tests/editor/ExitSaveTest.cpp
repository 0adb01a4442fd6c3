// SPDX-License-Identifier: MIT
#include "ExitSave.h"
#include "EditorSession.h"
#include "FileSizeLimit.h"
#include "ProgramFolderFixture.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The file as it stands when each test starts: two quoted tips, each ended by CRLF.
const QByteArray twoTips = "\"pierwsza\"\r\n\"druga\"\r\n";
// The bytes the file must hold once the list is written with the tip that SetUp adds. They are
// spelled out here rather than produced by the code under test.
const QByteArray threeTips = twoTips + "\"dopisana: \xbf\xf3\xb3w\"\r\n";

class ExitSaveTest : public ::testing::Test {
protected:
    // Each test starts from a session whose start raised no notice and whose list is one tip ahead
    // of the file, so any save has something to write.
    void SetUp() override
    {
        m_folder.write("zevodu.dat", twoTips);
        ASSERT_EQ(m_session.start().notice, std::nullopt);
        m_session.add(QStringLiteral("dopisana: żółw"));
    }
    // Disarming here keeps one test's arming from carrying over into the next test.
    void TearDown() override { ExitSave::disarm(); }

    ProgramFolderFixture m_folder;
    // Declared after m_folder, so the folder and its path exist before the session is built from
    // them.
    EditorSession m_session{m_folder.path()};
};

TEST_F(ExitSaveTest, ExitWritesTheArmedListAsTheWindowWould)
{
    // The death test's child shares the folder and the list with this process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child only arms and exits, so anything written to the file came from the exit itself.
    // The parent then reads what the child left behind.
    EXPECT_EXIT(
        {
            ExitSave::arm(m_session);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
    // Only the tips file may remain, so no temporary or second copy can be left beside it.
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(ExitSaveTest, WritesOnceAndNotAfterDisarming)
{
    ExitSave::arm(m_session);
    EXPECT_FALSE(m_session.end().hasEnded());
    // The first save while armed writes the full list.
    EXPECT_TRUE(ExitSave::saveNow());
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);

    // Overwriting the file makes any later write visible. The last check expects this text to
    // survive the second saveNow and the arm and disarm pair.
    m_folder.write("zevodu.dat", "changed since");
    EXPECT_TRUE(m_session.end().hasEnded());
    EXPECT_FALSE(ExitSave::saveNow());
    ExitSave::arm(m_session);
    ExitSave::disarm();
    EXPECT_FALSE(ExitSave::saveNow());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "changed since");
}

TEST_F(ExitSaveTest, ExitOnAnotherThreadLeavesTheFile)
{
    ExitSave::arm(m_session);
    testing::internal::CaptureStderr();
    // Starting from true means the check below passes only if saveNow really returned false.
    bool saved = true;
    // The save runs on a thread other than the test's own thread. It must refuse, leave the file
    // as it is and say why on standard error.
    std::thread([&saved] { saved = ExitSave::saveNow(); }).join();
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(said.contains("Nie zapisano porad")) << said.toStdString();
    EXPECT_EQ(m_folder.read("zevodu.dat"), twoTips);
}

// Nobody can be asked at exit: a file changed since the start, or a write that
// fails, is left as it is, and the reason goes to standard error.
TEST_F(ExitSaveTest, AFileItShouldNotReplaceOrCannotWriteIsLeftAndTheReasonSaid)
{
    // A case is made of its name, a step taken after the start, and the text expected on standard
    // error. A null reason means the text is not checked.
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* reason;
    };
    const Case cases[] = {
        {"changed by someone else", [this] { m_folder.write("zevodu.dat", "\"inny edytor\"\r\n"); },
         "zmienił się od chwili wczytania"},
        // (Standard error is captured in a file, which a full disk refuses too.)
        {"disk full", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case rewrites the file and builds its own session, so nothing one case wrote or
        // changed reaches the next.
        m_folder.write("zevodu.dat", twoTips);
        EditorSession session(m_folder.path());
        session.start();
        session.add(QStringLiteral("dopisana"));
        // Running the step after start makes the first case's file differ from the one the session
        // read.
        c.before();
        // Taken after the step, so the check is that the save left whatever was on disk.
        const QByteArray before = m_folder.read("zevodu.dat");
        ExitSave::arm(session);
        testing::internal::CaptureStderr();
        bool saved = true;
        {
            // A limit of 0 refuses every byte only in the disk-full case. The block lifts the
            // limit before standard error and the file are read.
            FileSizeLimit diskFull(std::string(c.name) == "disk full" ? 0 : RLIM_INFINITY);
            saved = ExitSave::saveNow();
        }
        const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        EXPECT_FALSE(saved) << c.name;
        if (c.reason) {
            EXPECT_TRUE(said.contains(c.reason)) << c.name << ": " << said.toStdString();
            EXPECT_TRUE(said.contains("„zevodu.dat” pozostał bez zmian")) << said.toStdString();
        }
        EXPECT_EQ(m_folder.read("zevodu.dat"), before) << c.name;
        // A failed save must leave no extra file in the folder.
        EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"}) << c.name;
    }
}

} // namespace
