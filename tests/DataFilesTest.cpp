/*
 * Checks the data-file layer on a real temporary folder. RecordWriter keeps the old file until
 * close() and leaves nothing beside it, and it writes through a symbolic link while keeping the
 * target's permissions. Opening failures carry their RuntimeError kinds and messages.
 * ProgramFolder::switchTo makes bare names open in the folder, even one whose name is not valid
 * text. SetUp switches into the fixture's folder before each test, so the bare DataFileNames used
 * by readers and writers resolve there.
 */
#include "DataFileNames.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs the action and returns the kind of the RuntimeError it throws. If nothing is thrown, the
// test is marked failed. Exceptions of other types are not caught here.
template <class Action> RuntimeError::Kind failureKind(Action action)
{
    try {
        action();
    } catch (const RuntimeError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no error";
    return RuntimeError::Kind::DeviceError;
}

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ProgramFolder::switchTo(m_folder.path()); }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    ProgramFolderFixture m_folder;
};

TEST_F(DataFilesTest, WriterReplacesTheFileOnlyOnClose)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    {
        RecordWriter writer(DataFileNames::tips);
        writer.writeText("new");
        // Before close() the target still holds its old bytes.
        EXPECT_EQ(m_folder.read("zevodu.dat"), "\"old\"\r\n");
        writer.close();
    }
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"new\"\r\n");
    // Only the target remains, so nothing written beside it is left over.
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(DataFilesTest, AbandonedWriterLeavesTheOldFileAndNoLeftovers)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    {
        RecordWriter writer(DataFileNames::tips);
        // Many records are written and the writer is destroyed without close(). The target's bytes
        // and the folder's listing must be as before.
        for (int i = 0; i < 50000; ++i)
            writer.writeText("new tip that never lands");
    }
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"old\"\r\n");
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(DataFilesTest, WriterKeepsPermissionsAndWritesThroughALink)
{
    QDir(m_folder.path()).mkdir("real");
    m_folder.write("real/zevodu.dat", "\"old\"\r\n");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(path("real/zevodu.dat"), permissions);
    // The link's target is relative, so it resolves inside the folder.
    ASSERT_TRUE(QFile::link("real/zevodu.dat", path("zevodu.dat")));

    RecordWriter writer(DataFileNames::tips);
    writer.writeText("new");
    writer.close();

    EXPECT_TRUE(QFileInfo(path("zevodu.dat")).isSymLink());
    EXPECT_EQ(m_folder.read("real/zevodu.dat"), "\"new\"\r\n");
    // The mask drops Qt's User bits, which report the current user's access rather than the file's
    // own mode.
    EXPECT_EQ(QFile::permissions(path("real/zevodu.dat")) & 0xf0ff, permissions & 0xf0ff);
}

TEST_F(DataFilesTest, OpeningFailuresHaveTheirKinds)
{
    EXPECT_EQ(failureKind([] { RecordReader reader("zevodu.dat"); }),
              RuntimeError::Kind::FileNotFound);
    QDir(m_folder.path()).mkdir("folder.dat");
    EXPECT_EQ(failureKind([] { RecordReader reader("folder.dat"); }),
              RuntimeError::Kind::NotRegularFile);
    EXPECT_EQ(failureKind([] { RecordWriter writer("no/such/folder/zevodu.dat"); }),
              RuntimeError::Kind::PathNotFound);
    // Captures this for path(). Switching to a folder that does not exist fails as PathNotFound.
    EXPECT_EQ(failureKind([this] { ProgramFolder::switchTo(path("missing")); }),
              RuntimeError::Kind::PathNotFound);
}

TEST_F(DataFilesTest, MissingFileMessageNamesFileAndFolder)
{
    try {
        RecordReader reader(DataFileNames::tips);
        FAIL();
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.message().contains("„zevodu.dat”")) << error.message().toStdString();
        // After SetUp the current folder is the fixture's, so the message must show that path with
        // native separators.
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(QDir::currentPath())));
    }
}

// A folder name with a Latin-2 byte is not valid UTF-8; as text it would not survive.
TEST_F(DataFilesTest, SwitchReachesAFolderWhoseNameIsNotValidText)
{
    // Built as bytes and split into two literals. In one literal the hex escape would also take
    // the following "a", which is a hex digit.
    const QByteArray folder = QFile::encodeName(m_folder.path()) + "/zap\xb3"
                                                                   "ata";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // The settings file is made by raw path, never through a QString.
    ASSERT_EQ(::mknod((folder + "/zevodu.ini").constData(), S_IFREG | 0600, 0), 0);
    // Leaving the folder first shows that switchTo itself moved the current directory.
    QDir::setCurrent(QDir::tempPath());
    ProgramFolder::switchTo(FolderPath(folder));
    EXPECT_TRUE(QFile::exists(DataFileNames::settings));
    try {
        ProgramFolder::switchTo(FolderPath(folder + "/missing"));
        FAIL() << "switched to a missing folder";
    } catch (const RuntimeError& error) {
        // The byte that is not valid text appears in the message as "?", followed by the appended
        // "/missing".
        EXPECT_TRUE(error.message().contains("zap?ata/missing")) << error.message().toStdString();
    }
}

TEST_F(DataFilesTest, SwitchMakesBareNamesOpenInTheFolder)
{
    m_folder.write("zevodu.ini", "1\r\n");
    QDir::setCurrent(QDir::tempPath());
    ProgramFolder::switchTo(m_folder.path());
    RecordReader reader(DataFileNames::settings);
    // The settings name opens from the folder even though the current directory was elsewhere
    // before the switch.
    EXPECT_EQ(reader.readField().toInt16(DataFileNames::settings), 1);
}

} // namespace
