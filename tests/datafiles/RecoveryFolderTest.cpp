// SPDX-License-Identifier: MIT
#include "RecoveryFolder.h"
#include "AppendOnlyFolder.h"
#include "EnvironmentValue.h"
#include "FileSizeLimit.h"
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
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

// Kept lists come oldest first by the time in their names, then by the number a second
// list of the same second got: "-115959-2" was written before "-120000", and "-10"
// after "-2".
TEST_F(RecoveryFolderTest, KeptListsComeOldestFirstByTheTimeInTheirNames)
{
    RecoveryFolder recovery{FolderPath(m_programs.path())};
    const QString now = QFileInfo(recovery.keep("zevodu.dat", twoTips)).fileName();
    const QStringList byTime = {"zevodu-2024-03-05-115959.dat", "zevodu-2024-03-05-115959-2.dat",
                                "zevodu-2024-03-05-115959-10.dat", "zevodu-2024-03-05-120000.dat"};
    for (const int i : {3, 2, 0, 1}) {
        QFile file(QFile::decodeName(recovery.path()) + "/" + byTime[i]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList kept;
    recovery.noticeAtStart(&kept);
    for (QString& path : kept)
        path = QFileInfo(path).fileName();
    EXPECT_EQ(kept, byTime + QStringList{now});
}

// Where the recovery folder cannot take a list, the list goes to the next place that
// can: beside the data file, the home folder, then a folder of the user's alone made
// under the temporary folder. The file is the user's alone, and the path given names
// it. Where no place takes it, the failure says so, and nothing is left behind.
TEST_F(RecoveryFolderTest, AListGoesToTheNextPlaceThatTakesIt)
{
    QTemporaryDir home;
    QTemporaryDir temporary;
    // A file where a folder should be refuses new files even to the superuser.
    const QString notAFolder = home.filePath("not-a-folder");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const EnvironmentValue state("XDG_STATE_HOME", QFile::encodeName(notAFolder));
    const struct {
        const char* place;
        bool programFolder;
        bool home;
        bool temporary;
        QString folder;
    } rows[] = {
        {"beside the data file", true, true, true, m_programs.path()},
        {"the home folder", false, true, true, home.path()},
        {"the temporary folder", false, false, true, temporary.path() + "/zevodu-"},
        // The temporary folder takes a folder, but its disk no list.
        {"nowhere", false, false, true, QString()},
    };
    for (const auto& row : rows) {
        const EnvironmentValue homeValue("HOME",
                                         QFile::encodeName(row.home ? home.path() : notAFolder));
        const EnvironmentValue temporaryValue(
            "TMPDIR", QFile::encodeName(row.temporary ? temporary.path() : notAFolder));
        const QString programFolder = row.programFolder ? m_programs.path() : notAFolder;
        RecoveryFolder recovery{FolderPath(programFolder)};
        if (row.folder.isEmpty()) {
            const FileSizeLimit full(1);
            try {
                recovery.keep("zevodu.dat", twoTips);
                ADD_FAILURE() << "kept " << row.place;
            } catch (const RuntimeError& error) {
                EXPECT_TRUE(error.message().startsWith("Nie można utworzyć folderu „" + notAFolder +
                                                       "/zevodu"))
                    << error.message().toStdString();
                EXPECT_TRUE(error.message().endsWith(
                    "Listy nie udało się zapisać także w folderze programu, w folderze "
                    "domowym ani w folderze plików tymczasowych."))
                    << error.message().toStdString();
            }
            continue;
        }
        const QString kept = recovery.keep("zevodu.dat", twoTips);
        const QFileInfo file(kept);
        EXPECT_TRUE(file.absolutePath().startsWith(row.folder)) << kept.toStdString();
        // In the home folder, where every program folder's lists meet, the name says
        // whose it is with the hash that names the program folder's subfolder.
        const QString tag = row.home && !row.programFolder
                                ? QFileInfo(QFile::decodeName(recovery.path())).fileName() + "-"
                                : QString();
        EXPECT_TRUE(QRegularExpression("^zevodu-" + tag + R"(\d{4}-\d\d-\d\d-\d{6}\.dat$)")
                        .match(file.fileName())
                        .hasMatch())
            << kept.toStdString();
        EXPECT_EQ(modeOf(QFile::encodeName(kept)), 0600u) << row.place;
        QFile bytes(kept);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly)) << row.place;
        EXPECT_EQ(bytes.readAll(), "\"Pierwsza porada\"\r\n\"\xaf\xf3\xb3w\"\r\n") << row.place;
        if (row.temporary && !row.home) {
            EXPECT_EQ(file.absolutePath().size(), row.folder.size() + 6) << kept.toStdString();
            EXPECT_EQ(modeOf(QFile::encodeName(file.absolutePath())), 0700u);
            QFile naming(file.absolutePath() + "/folder-programu.txt");
            ASSERT_TRUE(naming.open(QIODevice::ReadOnly));
            EXPECT_EQ(naming.readAll(), QFile::encodeName(programFolder) + "\n");
        }
    }
    // The list that went nowhere left no folder behind it.
    EXPECT_EQ(entries(QFile::encodeName(temporary.path())).size(), 1);
}

// The next start tells of the lists kept after the recovery folder, once each, and
// gives them by time with the others; those beside the data file in one sentence that
// names the program folder once. What is not this program folder's list of tips, or not
// the user's own, in those places is nobody's business of the start: in the home folder
// a list is another program folder's unless its name carries this one's hash, and the
// start of that other program folder tells of its own lists alone.
TEST_F(RecoveryFolderTest, TheStartTellsOfListsKeptElsewhereOnce)
{
    QTemporaryDir home;
    QTemporaryDir temporary;
    QTemporaryDir otherPrograms;
    const QString notAFolder = home.filePath("not-a-folder");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const EnvironmentValue homeValue("HOME", QFile::encodeName(home.path()));
    const EnvironmentValue temporaryValue("TMPDIR", QFile::encodeName(temporary.path()));
    const FolderPath programs(m_programs.path());
    const FolderPath other(otherPrograms.path());
    // Keeps the program folder's list where the recovery folder and the program folder
    // itself refuse it.
    const auto keepRefusedBeside = [](const FolderPath& folder) {
        SaveCallLog log;
        log.refusedFolder = FolderPath::real(folder.bytes());
        return RecoveryFolder(folder).keep("zevodu.dat", twoTips);
    };
    QStringList kept;
    QString othersList;
    {
        const EnvironmentValue state("XDG_STATE_HOME", QFile::encodeName(notAFolder));
        kept << RecoveryFolder(programs).keep("zevodu.dat", twoTips);
        kept << keepRefusedBeside(programs);
        othersList = keepRefusedBeside(other);
        const EnvironmentValue noHome("HOME", QFile::encodeName(notAFolder));
        kept << keepRefusedBeside(programs);
    }
    ASSERT_EQ(QFileInfo(kept[0]).absolutePath(), m_programs.path());
    ASSERT_EQ(QFileInfo(kept[1]).absolutePath(), home.path());
    ASSERT_EQ(QFileInfo(othersList).absolutePath(), home.path());
    ASSERT_TRUE(kept[2].startsWith(temporary.path() + "/zevodu-")) << kept[2].toStdString();

    const auto makeFile = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("\"obca\"\r\n") > 0;
    };
    // An earlier list beside the data file, of the user's own.
    const QString earlier = m_programs.filePath("zevodu-2020-01-02-030401.dat");
    ASSERT_TRUE(makeFile(earlier));
    kept.prepend(earlier);
    const QString tag = QFileInfo(QFile::decodeName(RecoveryFolder(programs).path())).fileName();
    ASSERT_TRUE(makeFile(home.filePath("notatki-" + tag + "-2020-01-02-030405.dat")));
    // A name of no program folder's: whose it is nobody can tell.
    ASSERT_TRUE(makeFile(home.filePath("zevodu-2020-01-02-030405.dat")));
    ASSERT_TRUE(QFile::link(kept[2], home.filePath("zevodu-" + tag + "-2020-01-02-030406.dat")));
    if (::geteuid() == 0) {
        const QByteArray foreign =
            QFile::encodeName(home.filePath("zevodu-" + tag + "-2020-01-02-030407.dat"));
        ASSERT_TRUE(makeFile(QFile::decodeName(foreign)));
        ASSERT_EQ(::chown(foreign, 64005, 64005), 0);
    }
    // Another program folder's, and a folder open to others.
    for (const char* name : {"zevodu-abcdef", "zevodu-ghijkl"}) {
        const QString folder = temporary.filePath(name);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(makeFile(folder + "/zevodu-2020-01-02-030408.dat"));
        QFile naming(folder + "/folder-programu.txt");
        ASSERT_TRUE(naming.open(QIODevice::WriteOnly));
        naming.write(
            QFile::encodeName(name == QString("zevodu-abcdef") ? home.path() : m_programs.path()) +
            "\n");
        ::chmod(QFile::encodeName(folder), name == QString("zevodu-abcdef") ? 0700 : 0755);
    }

    QStringList toldOther;
    EXPECT_TRUE(RecoveryFolder(other).noticeAtStart(&toldOther).has_value());
    EXPECT_EQ(toldOther, QStringList{othersList});

    QStringList told;
    const std::optional<QString> notice = RecoveryFolder(programs).noticeAtStart(&told);
    EXPECT_EQ(told, kept);
    ASSERT_TRUE(notice.has_value());
    const QStringList sentences = notice->split("\n\n");
    ASSERT_EQ(sentences.size(), 3) << notice->toStdString();
    EXPECT_EQ(sentences[0], "W folderze programu „" + m_programs.path() +
                                "” są 2 pliki z listami porad, których nie udało się zapisać w "
                                "pliku „zevodu.dat”. Pozostawiono je tam bez zmian.");
    for (const QString& path : {kept[2], kept[3]})
        EXPECT_TRUE(notice->contains("W folderze „" + QFileInfo(path).absolutePath() +
                                     "” jest plik „" + QFileInfo(path).fileName() +
                                     "” z listą porad, której nie udało się zapisać w folderze "
                                     "programu „" +
                                     m_programs.path() + "”. Pozostawiono go tam bez zmian."))
            << notice->toStdString();

    told.clear();
    EXPECT_EQ(RecoveryFolder(programs).noticeAtStart(&told), std::nullopt);
    EXPECT_EQ(told, QStringList());
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// The old bytes of a file about to be written in place go where a list goes, but never
// beside the file, whose folder takes no new file then, nor where nothing can be removed:
// the recovery folder, the home folder, a folder of the user's alone under the temporary
// folder. Wherever a copy went, a start tells of the write cut short, once each as far as
// the recovery folder can note it, and another program folder's start does not.
TEST_F(RecoveryFolderTest, TheOldBytesGoToTheNextPlaceThatTakesThem)
{
    QTemporaryDir home;
    QTemporaryDir temporary;
    QTemporaryDir otherPrograms;
    const QString notAFolder = home.filePath("not-a-folder");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const QByteArray state = statePath();
    const FolderPath programs(m_programs.path());
    const QString tag = QFileInfo(QFile::decodeName(RecoveryFolder(programs).path())).fileName();
    const struct {
        const char* place;
        bool stateOpen;
        bool appendOnly;
        bool homeOpen;
        QString expected;
    } rows[] = {
        {"the recovery folder", true, false, true,
         QFile::decodeName(state) + "/zevodu/" + tag + "/"},
        {"past an append-only recovery folder", true, true, true, home.path() + "/zevodu-" + tag},
        {"the home folder", false, false, true, home.path() + "/zevodu-" + tag},
        {"past an append-only home", false, true, true, temporary.path() + "/zevodu-"},
        {"the temporary folder", false, false, false, temporary.path() + "/zevodu-"},
        // The temporary folder takes a folder, but its disk no copy.
        {"nowhere", false, false, false, QString()},
    };
    // The copies of writes cut short, and whether the recovery folder was there to note
    // that they were told of.
    QList<QPair<QString, bool>> copies;
    for (const auto& row : rows) {
        const EnvironmentValue stateValue("XDG_STATE_HOME",
                                          row.stateOpen ? state : QFile::encodeName(notAFolder));
        const EnvironmentValue homeValue(
            "HOME", QFile::encodeName(row.homeOpen ? home.path() : notAFolder));
        const EnvironmentValue temporaryValue("TMPDIR", QFile::encodeName(temporary.path()));
        RecoveryFolder recovery{programs};
        // The folder the bytes would go to first refuses removals.
        const AppendOnlyFolder appendOnly(!row.appendOnly ? QByteArray()
                                          : row.stateOpen ? recovery.path()
                                                          : QFile::encodeName(home.path()));
        if (row.appendOnly && !appendOnly.isSet()) {
            std::cerr << row.place << ": skipped, the folder cannot be made append-only\n";
            continue;
        }
        if (row.expected.isEmpty()) {
            const FileSizeLimit full(1);
            try {
                recovery.keepBeforeWritingInPlace("zevodu.ini", "1\r\n");
                ADD_FAILURE() << "kept " << row.place;
            } catch (const RuntimeError& error) {
                EXPECT_TRUE(error.message().startsWith("Nie można utworzyć folderu „" + notAFolder))
                    << error.message().toStdString();
                EXPECT_TRUE(error.message().endsWith(
                    "Kopii nie udało się zapisać także w folderze domowym ani w folderze plików "
                    "tymczasowych."))
                    << error.message().toStdString();
            }
            continue;
        }
        // A copy of this process's, whose write is complete, goes again.
        const QString completed = recovery.keepBeforeWritingInPlace("zevodu.ini", "1\r\n");
        EXPECT_TRUE(completed.startsWith(row.expected))
            << row.place << ": " << completed.toStdString();
        EXPECT_EQ(modeOf(QFile::encodeName(completed)), 0600u) << row.place;
        RecoveryFolder::writtenInPlace(completed);
        EXPECT_FALSE(QFileInfo::exists(completed)) << row.place;

        // A writer that ended in the middle of its write leaves its copy.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            const QByteArray path = QFile::encodeName(
                RecoveryFolder(programs).keepBeforeWritingInPlace("zevodu.ini", "1\r\n"));
            std::_Exit(::write(pipe[1], path.constData(), size_t(path.size())) == path.size() ? 0
                                                                                              : 1);
        }
        ::close(pipe[1]);
        char path[PATH_MAX] = {};
        const ssize_t length = ::read(pipe[0], path, sizeof path - 1);
        ::close(pipe[0]);
        ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
        ASSERT_GT(length, 0) << row.place;
        const QString copy = QFile::decodeName(QByteArray(path, length));
        copies.append({copy, row.stateOpen});
        EXPECT_TRUE(copy.startsWith(row.expected)) << copy.toStdString();
        const std::optional<QString> notice = RecoveryFolder(programs).interruptedWritesNotice();
        EXPECT_TRUE(notice.value_or(QString()).contains(
            "Zapis pliku „zevodu.ini” w folderze programu „" + m_programs.path() +
            "” został przerwany: plik może zawierać część nowej i część "
            "poprzedniej treści. Poprzednia treść jest zachowana w pliku „" +
            copy + "”."))
            << row.place << ": " << notice.value_or("none").toStdString();
        EXPECT_EQ(RecoveryFolder(FolderPath(otherPrograms.path())).interruptedWritesNotice(),
                  std::nullopt)
            << row.place;
    }
    // Those the recovery folder could not note are told again, once it can note them; no
    // copy is offered as a list.
    const EnvironmentValue homeValue("HOME", QFile::encodeName(home.path()));
    const EnvironmentValue temporaryValue("TMPDIR", QFile::encodeName(temporary.path()));
    QStringList lists;
    const QString notice = RecoveryFolder(programs).noticeAtStart(&lists).value_or(QString());
    for (const auto& [copy, noted] : copies) {
        EXPECT_EQ(notice.contains("„" + copy + "”"), !noted) << copy.toStdString();
        QFile bytes(copy);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly)) << copy.toStdString();
        EXPECT_EQ(bytes.readAll(), "1\r\n");
    }
    EXPECT_EQ(lists, QStringList());
    EXPECT_EQ(RecoveryFolder(programs).interruptedWritesNotice(), std::nullopt);
}

// Lists kept one after another in the temporary folder share the program folder's
// folder there while it is the user's alone; one open to others, a link, or another
// program folder's is never taken for it.
TEST_F(RecoveryFolderTest, TheTemporaryFolderKeepsToOneFolderOfTheUsersAlone)
{
    QTemporaryDir home;
    QTemporaryDir temporary;
    const QString notAFolder = home.filePath("not-a-folder");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const EnvironmentValue state("XDG_STATE_HOME", QFile::encodeName(notAFolder));
    const EnvironmentValue homeValue("HOME", QFile::encodeName(notAFolder));
    const EnvironmentValue temporaryValue("TMPDIR", QFile::encodeName(temporary.path()));
    const auto makeFolder = [](const QString& folder, const QString& names, mode_t mode) {
        QFile naming(folder + "/folder-programu.txt");
        return QDir().mkdir(folder) && naming.open(QIODevice::WriteOnly) &&
               naming.write(QFile::encodeName(names) + "\n") > 0 &&
               ::chmod(QFile::encodeName(folder), mode) == 0;
    };
    ASSERT_TRUE(makeFolder(temporary.filePath("zevodu-open00"), m_programs.path(), 0755));
    ASSERT_TRUE(makeFolder(temporary.filePath("zevodu-other0"), home.path(), 0700));
    ASSERT_TRUE(makeFolder(home.filePath("private"), m_programs.path(), 0700));
    ASSERT_TRUE(QFile::link(home.filePath("private"), temporary.filePath("zevodu-link00")));
    const QStringList decoys =
        QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const FolderPath programs(m_programs.path());
    SaveCallLog log;
    log.refusedFolder = FolderPath::real(programs.bytes());
    QStringList kept;
    for (int i = 0; i < 3; ++i)
        kept << RecoveryFolder(programs).keep("zevodu.dat", twoTips);
    kept << RecoveryFolder(programs).keepBeforeWritingInPlace("zevodu.ini", "1\r\n");
    const QString folder = QFileInfo(kept[0]).absolutePath();
    EXPECT_FALSE(decoys.contains(QFileInfo(folder).fileName())) << folder.toStdString();
    for (const QString& path : kept)
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder) << path.toStdString();
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
              decoys.size() + 1);

    // Opened to others, it is no longer taken.
    ASSERT_EQ(::chmod(QFile::encodeName(folder), 0755), 0);
    const QString next = RecoveryFolder(programs).keep("zevodu.dat", twoTips);
    EXPECT_NE(QFileInfo(next).absolutePath(), folder);
    EXPECT_TRUE(next.startsWith(temporary.path() + "/zevodu-")) << next.toStdString();
}

} // namespace
