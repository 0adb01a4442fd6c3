// SPDX-License-Identifier: MIT
#include "RecoveryFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordWriter.h"
#include "RuntimeError.h"
#include "SaveCallLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Sets an environment variable, or removes it, for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<QByteArray> value)
        : m_name(name)
        , m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~EnvironmentValue() { set(m_saved); }

private:
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char* m_name;
    std::optional<QByteArray> m_saved;
};

mode_t modeOf(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class RecoveryFolderTest : public ::testing::Test {
protected:
    QByteArray statePath() const { return QFile::encodeName(m_programs.statePath()); }

    QStringList entries(const QByteArray& folder) const
    {
        return QDir(QFile::decodeName(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList recoveryFiles(const RecoveryFolder& recovery) const
    {
        QStringList names = entries(recovery.path());
        names.removeAll("folder-programu.txt");
        names.removeAll(".powiadomiono");
        return names;
    }

    ProgramFolderFixture m_programs;
};

const auto twoTips = [](RecordWriter& writer) {
    writer.writeText("Pierwsza porada");
    writer.writeText("Żółw");
};

TEST_F(RecoveryFolderTest, KeepsACompleteFileNamedWithTheTimeInTheFolderOfItsProgramFolder)
{
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString kept = recovery.keep("zevodu.dat", twoTips);
    const QDateTime after = QDateTime::currentDateTime();

    const QFileInfo file(kept);
    EXPECT_EQ(QFile::encodeName(file.absolutePath()), recovery.path());
    EXPECT_TRUE(recovery.path().startsWith(statePath() + "/zevodu/")) << recovery.path().data();
    const QRegularExpressionMatch name =
        QRegularExpression(R"(^zevodu-(\d{4}-\d\d-\d\d-\d{6})\.dat$)").match(file.fileName());
    ASSERT_TRUE(name.hasMatch()) << kept.toStdString();
    const QDateTime stamp = QDateTime::fromString(name.captured(1), "yyyy-MM-dd-HHmmss");
    EXPECT_TRUE(stamp >= before && stamp <= after) << kept.toStdString();

    QFile bytes(kept);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), "\"Pierwsza porada\"\r\n\"\xaf\xf3\xb3w\"\r\n");
    QFile naming(QFile::decodeName(recovery.path() + "/folder-programu.txt"));
    ASSERT_TRUE(naming.open(QIODevice::ReadOnly));
    EXPECT_EQ(naming.readAll(), QFile::encodeName(m_programs.path()) + "\n");
    EXPECT_EQ(modeOf(statePath() + "/zevodu"), 0700u);
    EXPECT_EQ(modeOf(recovery.path()), 0700u);

    // Another program folder keeps its files apart; the same one by another path does not.
    QTemporaryDir otherPrograms;
    EXPECT_NE(RecoveryFolder(FolderPath(otherPrograms.path())).path(), recovery.path());
    EXPECT_EQ(RecoveryFolder(FolderPath(m_programs.path() + "/./")).path(), recovery.path());
}

// Files already under the names a keep would choose in this second and the next one
// (a user's, say) are never replaced: the keep takes a free name.
TEST_F(RecoveryFolderTest, NeverTakesTheNameOfAnEarlierFile)
{
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    const QString first = QFileInfo(recovery.keep("zevodu.dat", twoTips)).fileName();
    QStringList earlier = recoveryFiles(recovery);
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second <= 1; ++second) {
        const QString stamp = now.addSecs(second).toString("yyyy-MM-dd-HHmmss");
        for (const char* suffix : {"", "-2", "-3"}) {
            const QString name = "zevodu-" + stamp + suffix + ".dat";
            if (earlier.contains(name))
                continue;
            QFile user(QFile::decodeName(recovery.path()) + "/" + name);
            ASSERT_TRUE(user.open(QIODevice::WriteOnly));
            user.write("user's own");
            earlier << name;
        }
    }
    const QStringList before = recoveryFiles(recovery);

    QStringList kept;
    for (int i = 0; i < 3; ++i)
        kept << QFileInfo(recovery.keep("zevodu.dat", twoTips)).fileName();

    for (const QString& name : kept)
        EXPECT_FALSE(before.contains(name)) << name.toStdString();
    EXPECT_EQ(QSet<QString>(kept.begin(), kept.end()).size(), 3);
    EXPECT_EQ(recoveryFiles(recovery).size(), before.size() + 3);
    for (const QString& name : before) {
        QFile file(QFile::decodeName(recovery.path()) + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), name == first ? "\"Pierwsza porada\"\r\n\"\xaf\xf3\xb3w\"\r\n"
                                                : QByteArray("user's own"))
            << name.toStdString();
    }
}

// While the records are written, and after a write that fails half way, no file of
// the folder has a recovery file's name, nor is any temporary file left; where the
// file system has no unnamed files as well.
TEST_F(RecoveryFolderTest, NothingHalfWrittenEverHasTheFinalName)
{
    const QRegularExpression finalName(R"(^zevodu-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.dat$)");
    for (const bool unnamedFiles : {true, false}) {
        ProgramFolderFixture programs;
        SaveCallLog log;
        log.noUnnamedFiles = !unnamedFiles;
        RecoveryFolder recovery{FolderPath(programs.path())};
        QStringList seenWhileWriting;
        const QString kept = recovery.keep("zevodu.dat", [&](RecordWriter& writer) {
            for (int i = 0; i < 20000; ++i)
                writer.writeText("Porada, która długo się zapisuje");
            seenWhileWriting = recoveryFiles(recovery);
        });
        EXPECT_EQ(seenWhileWriting.filter(finalName), QStringList()) << unnamedFiles;
        EXPECT_EQ(recoveryFiles(recovery), QStringList{QFileInfo(kept).fileName()});
        EXPECT_EQ(QFileInfo(kept).size(), 20000 * 36);

        EXPECT_THROW(recovery.keep("zevodu.dat",
                                   [](RecordWriter& writer) {
                                       for (int i = 0; i < 20000; ++i)
                                           writer.writeText("Porada, której zapis się urwie");
                                       throw RuntimeError(RuntimeError::Kind::DeviceError,
                                                          "urwane");
                                   }),
                     RuntimeError);
        EXPECT_EQ(recoveryFiles(recovery), QStringList{QFileInfo(kept).fileName()});
    }
}

// XDG_STATE_HOME when it is an absolute path, the home folder's .local/state otherwise;
// each folder made on the way is the user's alone.
TEST_F(RecoveryFolderTest, StateFolderFollowsTheBaseDirectoryRules)
{
    QTemporaryDir home;
    const QByteArray homePath = QFile::encodeName(home.path());
    const EnvironmentValue homeValue("HOME", homePath);
    const struct {
        std::optional<QByteArray> xdg;
        QByteArray expected;
    } cases[] = {
        {QByteArray("/var/state/x"), "/var/state/x/zevodu"},
        {QByteArray("/var/state/x//"), "/var/state/x/zevodu"},
        {QByteArray("relative/state"), homePath + "/.local/state/zevodu"},
        {QByteArray(""), homePath + "/.local/state/zevodu"},
        {std::nullopt, homePath + "/.local/state/zevodu"},
    };
    for (const auto& row : cases) {
        const EnvironmentValue xdg("XDG_STATE_HOME", row.xdg);
        EXPECT_EQ(RecoveryFolder::stateFolder(), row.expected) << row.xdg.value_or("unset").data();
    }

    const EnvironmentValue unset("XDG_STATE_HOME", std::nullopt);
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    recovery.keep("zevodu.dat", twoTips);
    for (const QByteArray& folder : {homePath + "/.local", homePath + "/.local/state",
                                     homePath + "/.local/state/zevodu", recovery.path()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder.data();
    EXPECT_EQ(recoveryFiles(recovery).size(), 1);
}

TEST_F(RecoveryFolderTest, StartTellsOfEachFileOnceAndLeavesIt)
{
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    EXPECT_EQ(recovery.noticeAtStart(), std::nullopt);
    recovery.keep("zevodu.dat", twoTips);
    recovery.keep("zevodu.dat", twoTips);
    QTemporaryDir otherPrograms;
    RecoveryFolder other{FolderPath(otherPrograms.path())};
    other.keep("zevodu.dat", twoTips);

    const std::optional<QString> notice =
        RecoveryFolder(FolderPath(m_programs.path())).noticeAtStart();
    ASSERT_TRUE(notice);
    const QString folder = QFile::decodeName(recovery.path());
    EXPECT_EQ(*notice, "W folderze „" + folder +
                           "” są 2 pliki z listami porad, których nie udało się zapisać w "
                           "folderze programu „" +
                           m_programs.path() + "”. Pozostawiono je tam bez zmian.");
    EXPECT_EQ(recovery.noticeAtStart(), std::nullopt);
    EXPECT_EQ(recoveryFiles(recovery).size(), 2);

    const QString third = QFileInfo(recovery.keep("zevodu.dat", twoTips)).fileName();
    EXPECT_EQ(recovery.noticeAtStart(),
              "W folderze „" + folder + "” jest plik „" + third +
                  "” z listą porad, której nie udało się zapisać w folderze programu „" +
                  m_programs.path() + "”. Pozostawiono go tam bez zmian.");
    EXPECT_EQ(recovery.noticeAtStart(), std::nullopt);
    EXPECT_TRUE(other.noticeAtStart()->contains("jest plik"));
    EXPECT_EQ(recoveryFiles(recovery).size(), 3);
}

// The copy kept before a write in place is no recovery file, and while its writer runs
// the write has not been cut short.
TEST_F(RecoveryFolderTest, AWriteInPlaceStillRunningIsNotTold)
{
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    const QString copy = recovery.keepBeforeWritingInPlace("zevodu.dat", "\"stara\"\r\n");
    EXPECT_EQ(recovery.interruptedWritesNotice(), std::nullopt);
    EXPECT_EQ(recovery.noticeAtStart(), std::nullopt);
    EXPECT_EQ(recoveryFiles(recovery), QStringList{QFileInfo(copy).fileName()});
    RecoveryFolder::writtenInPlace(copy);
    EXPECT_EQ(recoveryFiles(recovery), QStringList());
}

// Polish counts files in three forms; what is not a recovery file is not counted.
TEST_F(RecoveryFolderTest, NoticeCountsInPolish)
{
    const struct {
        int files;
        const char* words;
    } cases[] = {{2, "są 2 pliki"},
                 {5, "jest 5 plików"},
                 {12, "jest 12 plików"},
                 {22, "są 22 pliki"},
                 {114, "jest 114 plików"}};
    for (const auto& row : cases) {
        ProgramFolderFixture programs;
        RecoveryFolder recovery{FolderPath(programs.path())};
        recovery.keep("zevodu.dat", twoTips);
        recovery.noticeAtStart();
        const QString folder = QFile::decodeName(recovery.path()) + "/";
        for (int i = 1; i < row.files; ++i) {
            QFile file(folder + QString("zevodu-2020-01-02-030405-%1.dat").arg(i + 1));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFile(folder + "zevodu-2020-01-02-030405.dat").open(QIODevice::WriteOnly);
        QFile(folder + "notatki.txt").open(QIODevice::WriteOnly);
        QFile(folder + ".zevodu-2020-01-02-030405.dat").open(QIODevice::WriteOnly);
        QDir(folder).mkdir("zevodu-2020-01-02-030406.dat");

        const std::optional<QString> notice = recovery.noticeAtStart();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(QString(" %1 z listami porad").arg(row.words)))
            << notice->toStdString();
    }
}

} // namespace
