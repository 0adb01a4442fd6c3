/*
 * Checks ExitSave, which holds an armed TipList and writes it to its file when asked or when the
 * process exits. Saving once disarms it, and disarm() stops any later write. A call from another
 * thread refuses with a message on stderr, and a failed save says why and leaves the file as it
 * was. SetUp loads two tips from disk and adds a third, so any write shows as a change to the
 * file. TearDown disarms, so no armed list outlasts a test.
 */
#include "ExitSave.h"
#include "ProgramFolderFixture.h"
#include "TipList.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QByteArray twoTips = "\"pierwsza\"\r\n\"druga\"\r\n";
// The expected bytes once the added tip is saved, in the file's single-byte encoding.
const QByteArray threeTips = twoTips + "\"dopisana: \xbf\xf3\xb3w\"\r\n";

class ExitSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.write("zevodu.dat", twoTips);
        // start() reports success as std::nullopt.
        ASSERT_EQ(m_tips.start(m_folder.path()), std::nullopt);
        m_tips.add(QStringLiteral("dopisana: żółw"));
    }
    void TearDown() override { ExitSave::disarm(); }

    ProgramFolderFixture m_folder;
    TipList m_tips;
};

TEST_F(ExitSaveTest, ExitWritesTheArmedListAsTheWindowWould)
{
    // The death test's child shares the folder and the list with this process.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ExitSave::arm(m_tips);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(ExitSaveTest, WritesOnceAndNotAfterDisarming)
{
    ExitSave::arm(m_tips);
    EXPECT_TRUE(ExitSave::isArmed());
    EXPECT_TRUE(ExitSave::saveNow());
    EXPECT_EQ(m_folder.read("zevodu.dat"), threeTips);

    m_folder.write("zevodu.dat", "changed since");
    // A successful save has disarmed the list, so the next saveNow() returns false and leaves
    // "changed since" in place.
    EXPECT_FALSE(ExitSave::isArmed());
    EXPECT_FALSE(ExitSave::saveNow());
    ExitSave::arm(m_tips);
    ExitSave::disarm();
    EXPECT_FALSE(ExitSave::saveNow());
    EXPECT_EQ(m_folder.read("zevodu.dat"), "changed since");
}

TEST_F(ExitSaveTest, ExitOnAnotherThreadLeavesTheFile)
{
    ExitSave::arm(m_tips);
    testing::internal::CaptureStderr();
    bool saved = true;
    // Called from a thread other than the test's, saveNow() refuses, says so on stderr and writes
    // nothing.
    std::thread([&saved] { saved = ExitSave::saveNow(); }).join();
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(said.contains("Nie zapisano porad")) << said.toStdString();
    EXPECT_EQ(m_folder.read("zevodu.dat"), twoTips);
}

TEST_F(ExitSaveTest, AFailedSaveLeavesWhatIsThereAndSaysWhy)
{
    ASSERT_TRUE(QFile::remove(m_folder.filePath("zevodu.dat")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("zevodu.dat"));
    ExitSave::arm(m_tips);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ExitSave::saveNow());
    const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(said.contains("Nie zapisano porad.\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("zevodu.dat")) << said.toStdString();
    EXPECT_TRUE(said.contains("Plik pozostał bez zmian.")) << said.toStdString();
    EXPECT_TRUE(QFileInfo(m_folder.filePath("zevodu.dat")).isDir());
    // The failed save leaves no side file next to the folder it could not replace.
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

} // namespace
