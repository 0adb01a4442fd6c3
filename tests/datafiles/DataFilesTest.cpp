// SPDX-License-Identifier: MIT
#include "AccessControlList.h"
#include "DataFileNames.h"
#include "FileErrorCause.h"
#include "FileFingerprint.h"
#include "FileSave.h"
#include "FileSizeLimit.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RecoveryFolder.h"
#include "RegularFile.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

template <class Action> RuntimeError failure(Action action)
{
    try {
        action();
    } catch (const RuntimeError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return RuntimeError(RuntimeError::Kind::DeviceError, QString());
}

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override { QDir::setCurrent(m_folder.path()); }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    ProgramFolderFixture m_folder;
};

TEST_F(DataFilesTest, WriterReplacesTheFileOnlyOnClose)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    {
        RecordWriter writer(DataFileNames::tips);
        writer.writeText("new");
        EXPECT_EQ(m_folder.read("zevodu.dat"), "\"old\"\r\n");
        writer.close();
    }
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"new\"\r\n");
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

TEST_F(DataFilesTest, AbandonedWriterLeavesTheOldFileAndNoLeftovers)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    {
        RecordWriter writer(DataFileNames::tips);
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
    ASSERT_TRUE(QFile::link("real/zevodu.dat", path("zevodu.dat")));

    RecordWriter writer(DataFileNames::tips);
    writer.writeText("new");
    writer.close();

    EXPECT_TRUE(QFileInfo(path("zevodu.dat")).isSymLink());
    EXPECT_EQ(m_folder.read("real/zevodu.dat"), "\"new\"\r\n");
    EXPECT_EQ(QFile::permissions(path("real/zevodu.dat")) & 0xf0ff, permissions & 0xf0ff);
}

TEST_F(DataFilesTest, OpeningFailuresHaveTheirKinds)
{
    EXPECT_EQ(failure([] { RecordReader reader("zevodu.dat"); }).kind(),
              RuntimeError::Kind::FileNotFound);
    QDir(m_folder.path()).mkdir("folder.dat");
    EXPECT_EQ(failure([] { RecordReader reader("folder.dat"); }).kind(),
              RuntimeError::Kind::NotRegularFile);
    EXPECT_EQ(failure([] { RecordWriter writer("no/such/folder/zevodu.dat"); }).kind(),
              RuntimeError::Kind::PathNotFound);
    EXPECT_EQ(failure([this] { ProgramFolder(path("missing")).reader("zevodu.dat"); }).kind(),
              RuntimeError::Kind::PathNotFound);
}

TEST_F(DataFilesTest, AFileIsReadWholeWhateverItsSize)
{
    for (const qsizetype size : {0, 1, 65535, 65536, 65537, 300001}) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7 % 251);
        m_folder.write("any.txt", bytes);
        EXPECT_EQ(RegularFile(path("any.txt")).readAll(), bytes) << size;
    }
}

TEST_F(DataFilesTest, MissingFileMessageNamesFileAndFolder)
{
    try {
        RecordReader reader(DataFileNames::tips);
        FAIL();
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.message().contains("„zevodu.dat”")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(QDir::currentPath())));
    }
}

// A folder name with a Latin-2 byte is not valid UTF-8; as text it would not survive.
TEST_F(DataFilesTest, SwitchReachesAFolderWhoseNameIsNotValidText)
{
    const QByteArray folder = QFile::encodeName(m_folder.path()) + "/zap\xb3"
                                                                   "ata";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::mknod((folder + "/zevodu.ini").constData(), S_IFREG | 0600, 0), 0);
    QDir::setCurrent(QDir::tempPath());
    EXPECT_EQ(ProgramFolder(FolderPath(folder)).file(DataFileNames::settings).readAtMost(8), "");
    try {
        ProgramFolder(FolderPath(folder + "/missing")).file(DataFileNames::settings);
        FAIL() << "switched to a missing folder";
    } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.message().contains("zap?ata/missing")) << error.message().toStdString();
        EXPECT_TRUE(error.message().endsWith(": nie ma takiego pliku ani folderu."))
            << error.message().toStdString();
    }
}

// Whatever directory is current by then, each data file opens in the program folder.
TEST_F(DataFilesTest, DataFilesOpenInTheProgramFolderWhateverIsCurrent)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("elsewhere"));
    const QString elsewhere = path("elsewhere");
    const ProgramFolder folder(path("."));
    QDir::setCurrent(elsewhere);
    RecordWriter writer = folder.writer(DataFileNames::settings);
    writer.writeInteger(1);
    // A new file is made where it was opened, though the directory changed meanwhile.
    QDir::setCurrent(elsewhere);
    writer.close();
    EXPECT_EQ(m_folder.read("zevodu.ini"), "1\r\n");
    QDir::setCurrent(elsewhere);
    RecordReader reader = folder.reader(DataFileNames::settings);
    EXPECT_EQ(reader.readField().toInt16(DataFileNames::settings), 1);
    QDir::setCurrent(elsewhere);
    EXPECT_EQ(folder.file(DataFileNames::settings).readAtMost(1), "1");
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// A pipe, a link to an endless device and a link to a device that must not be
// replaced, each as either data file: reading fails at once (a pipe opened for
// reading would wait for ever), writing fails before anything is touched.
TEST_F(DataFilesTest, FilesThatAreNotRegularAreNeitherReadNorReplaced)
{
    for (const QString& name : {DataFileNames::tips, DataFileNames::settings}) {
        const std::function<void()> makers[] = {
            [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0666), 0); },
            [&] { ASSERT_TRUE(QFile::link("/dev/zero", name)); },
            [&] { ASSERT_TRUE(QFile::link("/dev/null", name)); },
            [&] { ASSERT_TRUE(QDir().mkdir(name)); },
        };
        for (const auto& make : makers) {
            make();
            const QFileInfo before(name);
            const RuntimeError read = failure([&] { RecordReader reader(name); });
            EXPECT_EQ(read.kind(), RuntimeError::Kind::NotRegularFile);
            EXPECT_TRUE(read.message().contains("„" + name + "”")) << read.message().toStdString();
            EXPECT_TRUE(read.message().endsWith(": to nie jest zwykły plik."))
                << read.message().toStdString();
            EXPECT_EQ(failure([&] { RecordWriter writer(name); }).kind(),
                      RuntimeError::Kind::NotRegularFile);
            const QFileInfo after(name);
            EXPECT_EQ(after.isSymLink(), before.isSymLink()) << name.toStdString();
            EXPECT_EQ(after.symLinkTarget(), before.symLinkTarget());
            EXPECT_FALSE(after.isFile()) << name.toStdString();
            EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                       QDir::NoDotAndDotDot),
                      QStringList{name});
            QDir().rmdir(name);
            QFile::remove(name);
        }
    }
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// Something else takes the name between the start of a save and its end: the save
// fails and leaves it, with no temporary file behind.
TEST_F(DataFilesTest, SaveFailsWhenTheNameIsTakenBeforeTheEnd)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    {
        RecordWriter writer(DataFileNames::tips);
        writer.writeText("new");
        ASSERT_TRUE(QFile::remove(path("zevodu.dat")));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("zevodu.dat/inside"));
        const RuntimeError error = failure([&] { writer.close(); });
        EXPECT_EQ(error.kind(), RuntimeError::Kind::DeviceError);
        EXPECT_TRUE(error.message().contains("„zevodu.dat”")) << error.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("zevodu.dat/inside")).isDir());
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});

    QDir(path("zevodu.dat")).removeRecursively();
    RecordWriter writer(DataFileNames::tips);
    ASSERT_EQ(::mkfifo("zevodu.dat", 0666), 0);
    EXPECT_EQ(failure([&] { writer.close(); }).kind(), RuntimeError::Kind::NotRegularFile);
    EXPECT_FALSE(QFileInfo(path("zevodu.dat")).isFile());
}

// Each error number the programs meet has its own Polish cause; one the table does
// not know is named by its number. Never the system's English text.
// The names of the files opened in a folder, as the kernel's watch on it reports them.
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN),
                  0);
    }
    ~OpenWatch() { ::close(m_descriptor); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // The files opened since the last call.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_descriptor, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_descriptor;
};

FileFingerprint readToTheEnd(RecordReader&& reader)
{
    while (!reader.atEnd())
        reader.readField();
    return FileFingerprint::of(reader);
}

void writeAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Before a save the file is compared with what was read: by its stamp when that can
// tell, else by reading it again. It cannot tell after a change within the coarsest
// step of a file system's clock (two seconds) of the reading, or during it.
TEST_F(DataFilesTest, AFileIsReadAgainBeforeASaveOnlyWhenItsStampCannotTell)
{
    const ProgramFolder folder(path("."));
    OpenWatch watch(m_folder.path());
    m_folder.write("fresh.dat", "\"a\"\r\n");
    const FileFingerprint fresh = readToTheEnd(folder.reader("fresh.dat"));
    watch.opened();
    EXPECT_TRUE(folder.stillHolds("fresh.dat", fresh));
    EXPECT_EQ(watch.opened(), QStringList{"fresh.dat"});

    m_folder.write("old.dat", "\"a\"\r\n");
    // Written while it is read, after the first chunk: the stamp at the end shows the
    // write, the bytes read do not.
    m_folder.write("during.dat", "\"" + QByteArray(100000, 'a') + "\"\r\n");
    RecordReader during = folder.reader("during.dat");
    during.readField(10);
    writeAt(path("during.dat"), 1, "b");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    const FileFingerprint old = readToTheEnd(folder.reader("old.dat"));
    watch.opened();
    EXPECT_TRUE(folder.stillHolds("old.dat", old));
    EXPECT_EQ(watch.opened(), QStringList());
    // Written again, and its modification time put back, as a copy that keeps times
    // does: the change time still moves.
    struct stat before {};
    ASSERT_EQ(::stat("old.dat", &before), 0);
    writeAt(path("old.dat"), 1, "b");
    const timespec times[] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, "old.dat", times, 0), 0);
    EXPECT_FALSE(folder.stillHolds("old.dat", old));
    EXPECT_EQ(watch.opened(), QStringList{"old.dat"});

    EXPECT_FALSE(folder.stillHolds("during.dat", readToTheEnd(std::move(during))));
}

TEST(FileErrorCause, NamesEveryCauseInPolish)
{
    const std::pair<int, const char*> causes[] = {
        {ENOSPC, "brak miejsca na dysku"},
        {EDQUOT, "przekroczono przydział miejsca na dysku"},
        {EACCES, "brak uprawnień"},
        {EPERM, "brak uprawnień"},
        {EROFS, "system plików jest tylko do odczytu"},
        {EFBIG, "plik jest za duży"},
        {EIO, "błąd odczytu lub zapisu na nośniku"},
        {ENOENT, "nie ma takiego pliku ani folderu"},
        {EISDIR, "to jest folder"},
        {ENOTDIR, "część ścieżki nie jest folderem"},
        {ENOMEM, "brak pamięci"},
        {ELOOP, "za dużo dowiązań symbolicznych po drodze"},
        {EMFILE, "otwarto za dużo plików"},
        {ESTALE, "utracono połączenie z dyskiem sieciowym"},
        {EXDEV, "plik leży na innym dysku"},
        {ENOTEMPTY, "w miejscu pliku jest folder, który nie jest pusty"},
        {0, "błąd systemu numer 0"},
        {4095, "błąd systemu numer 4095"},
    };
    for (const auto& [error, cause] : causes) {
        EXPECT_EQ(FileErrorCause::of(error), QString::fromUtf8(cause)) << error;
        EXPECT_FALSE(FileErrorCause::of(error).contains(
            QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive));
    }
    EXPECT_EQ(FileErrorCause::notRegularFile(), "to nie jest zwykły plik");
    for (int error = 0; error < 200; ++error)
        EXPECT_FALSE(FileErrorCause::of(error).contains("Unknown", Qt::CaseInsensitive)) << error;
}

// A save refused by a full disk (a file size limit stands in for it) says so in Polish.
TEST_F(DataFilesTest, FullDiskIsNamedInTheMessage)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    const RuntimeError error = failure([] {
        FileSizeLimit full(1000);
        RecordWriter writer(DataFileNames::tips);
        writer.writeText(QString(100000, u'x'));
        writer.close();
    });
    EXPECT_EQ(error.message(), "Błąd wejścia/wyjścia w pliku „zevodu.dat”: plik jest za duży.");
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"old\"\r\n");
}

// After a failed write, nothing of the save may take the file's place, even when asked.
TEST_F(DataFilesTest, AfterAFailedWriteTheSaveCannotBeCommitted)
{
    m_folder.write("zevodu.dat", "\"old\"\r\n");
    FileSave save(DataFileNames::tips);
    const QByteArray bytes(100000, 'x');
    {
        FileSizeLimit full(1000);
        EXPECT_THROW(save.write(bytes.constData(), bytes.size()), RuntimeError);
    }
    EXPECT_THROW(save.commit(), RuntimeError);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"old\"\r\n");
}

// The steps below need a user the file permissions bind: the superuser passes them.
// They run in a child process as nobody; a failed check ends it with its line.
#define CHILD_CHECK(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "failed: %s (line %d)\n", #condition, __LINE__);                  \
            std::_Exit(3);                                                                         \
        }                                                                                          \
    } while (false)

constexpr uid_t nobody = 65534;
constexpr gid_t users = 100;

void becomeNobody(const std::vector<gid_t>& groups = {})
{
    if (::geteuid() != 0)
        return;
    CHILD_CHECK(::setgroups(groups.size(), groups.data()) == 0);
    CHILD_CHECK(::setresgid(nobody, nobody, nobody) == 0);
    CHILD_CHECK(::setresuid(nobody, nobody, nobody) == 0);
}

ino_t inodeOf(const char* name)
{
    struct stat status {};
    return ::stat(name, &status) == 0 ? status.st_ino : 0;
}

QByteArray contentOf(const char* name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class PermissionTest : public DataFilesTest {
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::chown(QFile::encodeName(m_folder.path()).constData(), nobody, nobody);
        ::chown(QFile::encodeName(m_folder.statePath()).constData(), nobody, nobody);
    }

    // A file of nobody's that nobody may write and read.
    void writeOwned(const QString& name, const QByteArray& bytes, mode_t mode = 0666)
    {
        m_folder.write(name, bytes);
        const QByteArray file = QFile::encodeName(path(name));
        ::chown(file.constData(), nobody, nobody);
        ::chmod(file.constData(), mode);
    }

    void closeFolder() { ::chmod(QFile::encodeName(m_folder.path()).constData(), 0555); }

    const OldBytesKeeper* const m_keeper = &RecoveryFolder::oldBytesKeeper();
};

// With nowhere to keep the old bytes, a write in place cut short could lose them: the
// save is refused instead, and the file stays as it was.
TEST_F(PermissionTest, WithoutAKeeperOfTheOldBytesNothingIsWrittenInPlace)
{
    writeOwned("zevodu.dat", "\"old\"\r\n");
    closeFolder();
    EXPECT_EXIT(
        {
            becomeNobody();
            try {
                RecordWriter writer(DataFileNames::tips);
                writer.writeText("new");
                writer.close();
                CHILD_CHECK(!"saved");
            } catch (const RuntimeError& error) {
                CHILD_CHECK(error.kind() == RuntimeError::Kind::AccessDenied);
            }
            CHILD_CHECK(contentOf("zevodu.dat") == "\"old\"\r\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A folder that refuses new files around data files that may be written: the save
// writes the file in place.
TEST_F(PermissionTest, FolderRefusingNewFilesIsWrittenInPlace)
{
    writeOwned("zevodu.dat", "\"old tip, a long one\"\r\n");
    writeOwned("zevodu.ini", "0\r\n");
    closeFolder();
    const ino_t tipsFile = inodeOf("zevodu.dat");
    const ino_t settingFile = inodeOf("zevodu.ini");
    EXPECT_EXIT(
        {
            becomeNobody();
            {
                FileSave save(DataFileNames::tips, FileSave::Creation::ReplaceOrCreate, m_keeper);
            }
            CHILD_CHECK(contentOf("zevodu.dat") == "\"old tip, a long one\"\r\n");
            RecordWriter tips(DataFileNames::tips, FileSave::Creation::ReplaceOrCreate, m_keeper);
            tips.writeText("new");
            tips.close();
            CHILD_CHECK(contentOf("zevodu.dat") == "\"new\"\r\n");
            RecordWriter setting(DataFileNames::settings, FileSave::Creation::ReplaceOrCreate,
                                 m_keeper);
            setting.writeInteger(1);
            setting.close();
            CHILD_CHECK(contentOf("zevodu.ini") == "1\r\n");
            CHILD_CHECK(inodeOf("zevodu.dat") == tipsFile && inodeOf("zevodu.ini") == settingFile);
            CHILD_CHECK(
                QDir(".").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
                QStringList({"zevodu.dat", "zevodu.ini"}));
            // The copies of the old bytes went with the complete writes.
            const RecoveryFolder recovery{FolderPath(QDir::currentPath())};
            CHILD_CHECK(QDir(QFile::decodeName(recovery.path()))
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
                        QStringList{"folder-programu.txt"});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The write in place fails part way, at every size between the old file's and the
// new one's: the old bytes are written back and the cause is told.
TEST_F(PermissionTest, FailureHalfWayInPlaceWritesTheOldBytesBack)
{
    const QByteArray old = "\"old\"\r\n\"tips\"\r\n";
    writeOwned("zevodu.dat", old);
    closeFolder();
    EXPECT_EXIT(
        {
            becomeNobody();
            const QString longTip(200, u'ż');
            for (rlim_t limit = old.size(); limit < 1 + 200 + 3; ++limit) {
                RecordWriter writer(DataFileNames::tips, FileSave::Creation::ReplaceOrCreate,
                                    m_keeper);
                writer.writeText(longTip);
                QString message;
                {
                    FileSizeLimit full(limit);
                    try {
                        writer.close();
                    } catch (const RuntimeError& error) {
                        message = error.message();
                    }
                }
                CHILD_CHECK(message ==
                            "Błąd wejścia/wyjścia w pliku „zevodu.dat”: plik jest za duży.");
                CHILD_CHECK(contentOf("zevodu.dat") == old);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// An attribute the user may not read (of a file the user may write but not read) is not
// dropped by a replacement without it: the save is refused, and the file kept whole.
TEST_F(PermissionTest, AnAttributeTheUserCannotReadIsNotDropped)
{
    writeOwned("zevodu.dat", "\"old\"\r\n", 0200);
    if (::setxattr("zevodu.dat", "user.zevodu.notatka", "x", 1, 0) != 0)
        GTEST_SKIP() << "the file system of the temporary folder keeps no extended attributes";
    EXPECT_EXIT(
        {
            becomeNobody();
            try {
                RecordWriter writer(DataFileNames::tips, FileSave::Creation::ReplaceOrCreate,
                                    m_keeper);
                writer.writeText("new");
                writer.close();
                CHILD_CHECK(!"saved");
            } catch (const RuntimeError& error) {
                CHILD_CHECK(error.message().endsWith("ani innych atrybutów rozszerzonych."));
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod("zevodu.dat", 0600);
    EXPECT_EQ(contentOf("zevodu.dat"), "\"old\"\r\n");
    char value = 0;
    EXPECT_EQ(::getxattr("zevodu.dat", "user.zevodu.notatka", &value, 1), 1);
    EXPECT_EQ(m_folder.fileNames(), QStringList{"zevodu.dat"});
}

// Whoever runs the tests: the superuser's link is a normal user's own, another user's
// is not, and for the superuser only its own are.
TEST(LinkOwnerTest, TheUsersAndTheSuperusersLinksAreTheUsersOwn)
{
    struct Case {
        uid_t owner;
        uid_t user;
        bool own;
    };
    const Case cases[] = {
        {1000, 1000, true}, {0, 1000, true}, {64004, 1000, false}, {0, 0, true}, {1000, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegularFile::isOwnLink(c.owner, c.user), c.own) << c.owner << " for " << c.user;
}

// The kernel's rule for links in shared folders takes the superuser's links for the
// user's own: a user without privileges writes through a link the superuser made, as
// through one of the user's own, and never through another user's.
TEST_F(PermissionTest, ALinkOfTheSuperuserIsFollowedAsTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by the superuser is made by the superuser";
    writeOwned("tips.real", "\"old\"\r\n", 0644);
    ASSERT_EQ(::symlink("tips.real", "zevodu.dat"), 0);
    ASSERT_EQ(::symlink("tips.real", "other.dat"), 0);
    ASSERT_EQ(::lchown("other.dat", 64004, uid_t(-1)), 0);
    EXPECT_EXIT(
        {
            becomeNobody();
            CHILD_CHECK(::geteuid() != 0);
            CHILD_CHECK(RegularFile::writeGuard(DataFileNames::tips) ==
                        RegularFile::WriteGuard::None);
            CHILD_CHECK(RegularFile::writeGuard("other.dat") ==
                        RegularFile::WriteGuard::ForeignLink);
            RecordWriter writer(DataFileNames::tips);
            writer.writeText("new");
            writer.close();
            CHILD_CHECK(contentOf("tips.real") == "\"new\"\r\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Neither a new file nor the old one may be written, or the folder may not even be
// looked into: the refusal is told, for the save as for the reading.
TEST_F(PermissionTest, RefusedFilesAreAccessDenied)
{
    writeOwned("zevodu.dat", "\"old\"\r\n", 0444);
    for (const mode_t folderMode : {0555, 0444}) {
        ::chmod(QFile::encodeName(m_folder.path()).constData(), folderMode);
        EXPECT_EXIT(
            {
                becomeNobody();
                const auto expectAccessDenied = [](const auto& open) {
                    try {
                        open();
                        CHILD_CHECK(!"opened");
                    } catch (const RuntimeError& error) {
                        CHILD_CHECK(error.kind() == RuntimeError::Kind::AccessDenied);
                        CHILD_CHECK(error.message().endsWith(": brak uprawnień."));
                    }
                };
                expectAccessDenied([] { RecordWriter writer(DataFileNames::tips); });
                if (folderMode == 0444)
                    expectAccessDenied([] { RecordReader reader(DataFileNames::tips); });
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << std::oct << folderMode;
    }
}

// A save keeps the file's owner where it may (the superuser may) and its group.
TEST_F(PermissionTest, SaveKeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    writeOwned("zevodu.dat", "\"old\"\r\n", 0640);
    ::chown(QFile::encodeName(path("zevodu.dat")).constData(), nobody, users);
    RecordWriter writer(DataFileNames::tips);
    writer.writeText("new");
    writer.close();
    struct stat status {};
    ASSERT_EQ(::stat("zevodu.dat", &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, users);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(m_folder.read("zevodu.dat"), "\"new\"\r\n");
}

// A member of the file's group saves it in a shared folder: the file keeps the group,
// so its owner can still read it.
TEST_F(PermissionTest, MemberSaveKeepsTheGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up a second user needs the superuser";
    writeOwned("zevodu.dat", "\"old\"\r\n", 0660);
    ::chown(QFile::encodeName(path("zevodu.dat")).constData(), 0, users);
    ::chown(QFile::encodeName(m_folder.path()).constData(), 0, users);
    ::chmod(QFile::encodeName(m_folder.path()).constData(), 0770);
    EXPECT_EXIT(
        {
            becomeNobody({users});
            RecordWriter writer(DataFileNames::tips);
            writer.writeText("new");
            writer.close();
            struct stat status {};
            CHILD_CHECK(::stat("zevodu.dat", &status) == 0);
            CHILD_CHECK(status.st_gid == users);
            CHILD_CHECK((status.st_mode & 07777) == 0660);
            CHILD_CHECK(contentOf("zevodu.dat") == "\"new\"\r\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A copy that keeps times (cp -p) sets the modification time back as it writes: only
// the change time, which no program can set, says when the file was written. A stamp
// of a file written within a clock step of its reading proves nothing, whatever its
// modification time says.
TEST_F(DataFilesTest, AFileCopiedWithItsTimesJustBeforeItWasReadIsStillSeenAsChanged)
{
    const auto copyKeepingTimes = [this](const QByteArray& bytes) {
        m_folder.write("copy.dat", bytes);
        const timespec anHourAgo{FileStamp::now().tv_sec - 3600, 0};
        const timespec times[] = {anHourAgo, anHourAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, "copy.dat", times, 0), 0);
    };
    copyKeepingTimes("\"a\"\r\n");
    const int descriptor = ::open("copy.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const timespec now = FileStamp::now();
    struct Case {
        const char* when;
        timespec since;
        bool proves;
    };
    const Case cases[] = {
        {"read just now", now, false},
        {"read three seconds after the copy", {now.tv_sec + 3, now.tv_nsec}, true},
    };
    for (const Case& c : cases) {
        const std::optional<FileStamp> stamp = FileStamp::of(descriptor, c.since);
        const std::optional<FileStamp> later = FileStamp::of(descriptor, c.since);
        ASSERT_TRUE(stamp && later) << c.when;
        EXPECT_EQ(stamp->stillDescribes(*later), c.proves) << c.when;
    }
    ::close(descriptor);

    const ProgramFolder folder(path("."));
    const FileFingerprint read = readToTheEnd(folder.reader("copy.dat"));
    copyKeepingTimes("\"b\"\r\n");
    EXPECT_FALSE(folder.stillHolds("copy.dat", read));
}

// What stands against writing a file by name: the user's own word (the mode bits of
// the user's class, read so for the superuser too, or an attribute), or a link that
// someone else made.
TEST_F(DataFilesTest, WriteGuardReadsTheModeBitsOfTheUsersClass)
{
    using Guard = RegularFile::WriteGuard;
    struct Case {
        const char* name;
        mode_t mode;
        Guard guard;
    };
    const Case cases[] = {
        {"read-only.dat", 0444, Guard::Protected},
        {"owner-read-only.dat", 0466, Guard::Protected},
        {"writable.dat", 0644, Guard::None},
        // Unreadable is no protection: the owner may still write it.
        {"write-only.dat", 0200, Guard::None},
    };
    for (const Case& c : cases) {
        m_folder.write(c.name, "\"a\"\r\n");
        ASSERT_EQ(::chmod(c.name, c.mode), 0);
        EXPECT_EQ(RegularFile::writeGuard(c.name), c.guard) << c.name;
    }
    EXPECT_EQ(RegularFile::writeGuard("missing.dat"), Guard::None);
    ASSERT_EQ(::symlink("read-only.dat", "own-link.dat"), 0);
    EXPECT_EQ(RegularFile::writeGuard("own-link.dat"), Guard::Protected);
    ASSERT_TRUE(QDir(".").mkdir("folder.dat"));
    EXPECT_EQ(RegularFile::writeGuard("folder.dat"), Guard::None);
}

// A member of the file's group is bound by the group's bits, not the owner's nor
// everyone else's, whoever owns the file: a 0644 file of another user in the user's own
// group is protected. Where the file has an access control list, its entry for the user
// binds as the kernel picks it: the user's own named entry, else the file's group and
// the named groups the user is in, else everyone else's, within the mask.
TEST_F(DataFilesTest, WriteGuardReadsThePermissionsOfTheUsersClass)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user is made by the superuser";
    constexpr uid_t otherUser = 64003;
    constexpr gid_t otherGroup = 64003;
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    using Guard = RegularFile::WriteGuard;
    struct Case {
        const char* name;
        mode_t mode;
        gid_t group;
        Guard guard;
        QByteArray list;
    };
    const Case cases[] = {
        {"own-group-0644.dat", 0644, myGroup, Guard::Protected, {}},
        {"own-group-0664.dat", 0664, myGroup, Guard::None, {}},
        {"own-group-0646.dat", 0646, myGroup, Guard::Protected, {}},
        {"other-group-0646.dat", 0646, otherGroup, Guard::None, {}},
        {"other-group-0664.dat", 0664, otherGroup, Guard::Protected, {}},
        {"named-reader.dat", 0666, otherGroup, Guard::Protected,
         accessControlList(
             {{aclOwner, 6}, {aclUser, 4, me}, {aclGroup, 6}, {aclMask, 6}, {aclOther, 6}})},
        {"named-writer.dat", 0644, otherGroup, Guard::None,
         accessControlList(
             {{aclOwner, 6}, {aclUser, 6, me}, {aclGroup, 4}, {aclMask, 6}, {aclOther, 4}})},
        {"named-writer-masked.dat", 0644, otherGroup, Guard::Protected,
         accessControlList(
             {{aclOwner, 6}, {aclUser, 6, me}, {aclGroup, 4}, {aclMask, 4}, {aclOther, 6}})},
        {"named-group-writes.dat", 0644, otherGroup, Guard::None,
         accessControlList({{aclOwner, 6},
                            {aclGroup, 4},
                            {aclNamedGroup, 6, myGroup},
                            {aclMask, 6},
                            {aclOther, 4}})},
        // Any group entry of the user's lets write.
        {"own-group-writes-named-reads.dat", 0644, myGroup, Guard::None,
         accessControlList({{aclOwner, 6},
                            {aclGroup, 6},
                            {aclNamedGroup, 4, myGroup},
                            {aclMask, 6},
                            {aclOther, 4}})},
        {"named-group-reads.dat", 0666, otherGroup, Guard::Protected,
         accessControlList({{aclOwner, 6},
                            {aclGroup, 6},
                            {aclNamedGroup, 4, myGroup},
                            {aclMask, 6},
                            {aclOther, 6}})},
    };
    for (const Case& c : cases) {
        m_folder.write(c.name, "\"a\"\r\n");
        ASSERT_EQ(::chown(c.name, otherUser, c.group), 0);
        ASSERT_EQ(::chmod(c.name, c.mode), 0);
        if (!c.list.isEmpty() && ::setxattr(c.name, "system.posix_acl_access", c.list.constData(),
                                            size_t(c.list.size()), 0) != 0) {
            ASSERT_EQ(errno, ENOTSUP) << c.name;
            continue;
        }
        EXPECT_EQ(RegularFile::writeGuard(c.name), c.guard) << c.name;
    }
}

TEST_F(DataFilesTest, WriteGuardReadsTheImmutableAndAppendOnlyAttributes)
{
    for (const int attribute : {FS_IMMUTABLE_FL, FS_APPEND_FL}) {
        m_folder.write("kept.dat", "\"a\"\r\n");
        const int descriptor = ::open("kept.dat", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        int flags = 0;
        const bool set = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= attribute, ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
        if (!set) {
            ::close(descriptor);
            GTEST_SKIP() << "setting a file's attributes needs the capability and a file "
                            "system that keeps them";
        }
        EXPECT_EQ(RegularFile::writeGuard("kept.dat"), RegularFile::WriteGuard::Protected)
            << attribute;
        flags &= ~attribute;
        ASSERT_EQ(::ioctl(descriptor, FS_IOC_SETFLAGS, &flags), 0);
        ::close(descriptor);
        EXPECT_EQ(RegularFile::writeGuard("kept.dat"), RegularFile::WriteGuard::None);
    }
}

// In a folder shared with a group, another user puts a link where a data file was: a
// save neither writes nor makes what it leads to, unless told to replace the name
// itself, which leaves the linked file as it was. Links of the user's own, or of the
// superuser, are followed as ever.
TEST_F(DataFilesTest, AnotherUsersLinkIsNotWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user is made by the superuser";
    constexpr uid_t otherUser = 65534;
    m_folder.write("private.txt", "notes\n");
    ASSERT_EQ(::chmod("private.txt", 0600), 0);
    const auto plantLink = [](const char* link, const char* target, uid_t owner) {
        QFile::remove(link);
        ASSERT_EQ(::symlink(target, link), 0);
        ASSERT_EQ(::lchown(link, owner, uid_t(-1)), 0);
    };
    using Guard = RegularFile::WriteGuard;
    struct Case {
        const char* how;
        uid_t owner;
        const char* target;
        Guard guard;
    };
    // A relative link leads on from its own folder, not from the current one.
    ASSERT_TRUE(QDir(".").mkdir("sub"));
    plantLink("sub/own.dat", "theirs.dat", ::geteuid());
    plantLink("sub/theirs.dat", "../private.txt", otherUser);
    const Case cases[] = {
        {"to a file", otherUser, "private.txt", Guard::ForeignLink},
        {"to nothing yet", otherUser, "new.txt", Guard::ForeignLink},
        {"through a link of the user's own", ::geteuid(), "hop.dat", Guard::ForeignLink},
        {"through relative links of the user's own in another folder", ::geteuid(), "sub/own.dat",
         Guard::ForeignLink},
        {"of the superuser", 0, "private.txt", Guard::None},
    };
    for (const Case& c : cases) {
        plantLink("hop.dat", "private.txt", otherUser);
        plantLink("zevodu.dat", c.target, c.owner);
        EXPECT_EQ(RegularFile::writeGuard(DataFileNames::tips), c.guard) << c.how;
        if (c.guard == Guard::None)
            continue;
        const RuntimeError refused = failure([] { RecordWriter writer(DataFileNames::tips); });
        EXPECT_EQ(refused.kind(), RuntimeError::Kind::AccessDenied) << c.how;
        EXPECT_TRUE(refused.message().contains("dowiązaniem symbolicznym innego użytkownika"))
            << refused.message().toStdString();

        const mode_t mask = ::umask(0);
        ::umask(mask);
        RecordWriter writer(DataFileNames::tips, FileSave::Creation::ReplaceName);
        writer.writeText("tips");
        writer.close();
        struct stat status {};
        ASSERT_EQ(::lstat("zevodu.dat", &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << c.how;
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << c.how;
        EXPECT_EQ(status.st_uid, ::geteuid()) << c.how;
        EXPECT_EQ(m_folder.read("zevodu.dat"), "\"tips\"\r\n") << c.how;
        EXPECT_EQ(m_folder.read("private.txt"), "notes\n") << c.how;
        EXPECT_FALSE(QFile::exists("new.txt")) << c.how;
        QFile::remove("zevodu.dat");
    }
}

} // namespace
