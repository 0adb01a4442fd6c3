// SPDX-License-Identifier: MIT
#include "FileSave.h"
#include "AccessControlList.h"
#include "AppendOnlyFolder.h"
#include "DataFileNames.h"
#include "EnvironmentValue.h"
#include "ExtendedAttributes.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordWriter.h"
#include "RecoveryFolder.h"
#include "RuntimeError.h"
#include "SaveCallLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Every call of umask in this program comes here: a save must never change the mask,
// which other threads rely on as they make files.
int umaskCalls = 0;

} // namespace

extern "C" mode_t umask(mode_t mask)
{
    ++umaskCalls;
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

class FileSaveTest : public ::testing::Test {
protected:
    QByteArray folder() const
    {
        char real[PATH_MAX];
        return ::realpath(QFile::encodeName(m_folder.path()).constData(), real) ? real : "";
    }
    QByteArray pathOf(const QString& name) const
    {
        return folder() + '/' + QFile::encodeName(name);
    }

    static struct stat statusOf(const QByteArray& path)
    {
        struct stat status {};
        ::lstat(path.constData(), &status);
        return status;
    }

    void save(const QString& name, const QString& text) const
    {
        RecordWriter writer = ProgramFolder(m_folder.path()).writer(name);
        writer.writeText(text);
        writer.close();
    }

    ProgramFolderFixture m_folder;
};

// The new bytes are on the disk before they take the name, and the name is on the disk
// after: a power cut at any moment leaves the old file or the new one.
TEST_F(FileSaveTest, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    for (const QString& name : {DataFileNames::tips, DataFileNames::settings}) {
        for (const bool exists : {true, false}) {
            QFile::remove(m_folder.filePath(name));
            if (exists)
                m_folder.write(name, "\"old\"\r\n");
            SaveCallLog log;
            save(name, "new");
            const ino_t file = statusOf(pathOf(name)).st_ino;
            const qsizetype rename = log.find("rename", pathOf(name));
            const qsizetype fileSync = log.find("fsync", file);
            ASSERT_GE(rename, 0) << name.toStdString();
            EXPECT_GE(fileSync, 0) << name.toStdString();
            EXPECT_LT(fileSync, rename) << name.toStdString();
            EXPECT_EQ(log.find("write", file, fileSync), -1) << name.toStdString();
            EXPECT_GE(log.find("fsync", statusOf(folder()).st_ino, rename), 0)
                << name.toStdString() << (exists ? ", replaced" : ", new");
        }
    }
}

// Watched from outside, a save never takes either data file's name away: the name
// goes from the old file to the new one in one step.
TEST_F(FileSaveTest, NeitherDataFileIsEverRemovedDuringASave)
{
    m_folder.write(DataFileNames::tips, "\"old\"\r\n");
    m_folder.write(DataFileNames::settings, "0\r\n");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder().constData(),
                                  IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO),
              0);
    save(DataFileNames::tips, "new");
    save(DataFileNames::settings, "1");

    QStringList arrived;
    alignas(inotify_event) char buffer[64 * 1024];
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    ::close(watch);
    ASSERT_GT(got, 0);
    for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const QString name = event->len ? QFile::decodeName(event->name) : QString();
        if (name == DataFileNames::tips || name == DataFileNames::settings) {
            EXPECT_FALSE(event->mask & (IN_DELETE | IN_MOVED_FROM))
                << name.toStdString() << " went away, event " << std::hex << event->mask;
            if (event->mask & IN_MOVED_TO)
                arrived << name;
        }
        at += sizeof(inotify_event) + event->len;
    }
    EXPECT_EQ(arrived, QStringList({DataFileNames::tips, DataFileNames::settings}));
    EXPECT_EQ(m_folder.read(DataFileNames::tips), "\"new\"\r\n");
}

// A new data file gets the mode the umask gives it, and a save never changes the umask.
TEST_F(FileSaveTest, NewFileTakesTheUmaskWhichStaysAsItWas)
{
    const mode_t saved = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077), mode_t(0)}) {
        ::umask(mask);
        QFile::remove(m_folder.filePath(DataFileNames::settings));
        umaskCalls = 0;
        save(DataFileNames::settings, "1");
        EXPECT_EQ(umaskCalls, 0);
        EXPECT_EQ(statusOf(pathOf(DataFileNames::settings)).st_mode & 07777, 0666 & ~mask)
            << std::oct << mask;
    }
    ::umask(saved);
}

// What killed saves of ours left in the folder goes with the next save there; nothing
// else does: not a user's file of a like name, not another process's file, link or
// folder, and not the temporary file of a save still running.
TEST_F(FileSaveTest, NextSaveRemovesOnlyWhatKilledSavesLeft)
{
    // Where the file system has no unnamed files, the temporary file has its name from
    // the start: the same one.
    for (const bool unnamedFiles : {true, false}) {
        const std::string files = unnamedFiles ? "unnamed files" : "named files only";
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
        m_folder.write(DataFileNames::tips, "\"old\"\r\n");
        m_folder.write(DataFileNames::settings, "0\r\n");
        // Killed between naming its temporary file and the rename.
        const pid_t killed = ::fork();
        if (killed == 0) {
            SaveCallLog log;
            log.noUnnamedFiles = !unnamedFiles;
            log.endBeforeFirst = "rename";
            save(DataFileNames::tips, "new from the killed save");
            std::_Exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const pid_t running = ::fork();
        if (running == 0) {
            ::pause();
            std::_Exit(0);
        }
        const std::unique_ptr<const pid_t, void (*)(const pid_t*)> stopRunning(
            &running, [](const pid_t* pid) {
                ::kill(*pid, SIGKILL);
                ::waitpid(*pid, nullptr, 0);
            });
        const QString ended = QString::number(killed);
        const QString tmp = "zevodu.dat.tmp";
        const QStringList removed = {tmp + ended + "-0", tmp + ended + "-17"};
        QStringList kept = {
            tmp + QString::number(running) + "-0",
            "zevodu.dat.backup",
            "zevodu.dat.a1B2c3",
            tmp + ended,
            tmp + ended + "-0x",
            tmp + ended + "-0.bak",
            tmp + "-" + ended + "-0",
            "zevodu.ini.tmp" + ended + "-0",
        };
        for (const QString& name : removed + kept) {
            if (name != removed.first())
                m_folder.write(name, "\"kept\"\r\n");
        }
        QDir(m_folder.path()).mkdir(tmp + ended + "-1");
        QFile::link(m_folder.filePath("zevodu.dat.backup"), m_folder.filePath(tmp + ended + "-2"));
        kept << tmp + ended + "-1" << tmp + ended + "-2";
        if (::geteuid() == 0) {
            m_folder.write(tmp + ended + "-3", "\"someone else's\"\r\n");
            ASSERT_EQ(::chown(pathOf(tmp + ended + "-3").constData(), 65534, 65534), 0);
            kept << tmp + ended + "-3";
        }
        ASSERT_EQ(m_folder.read(removed.first()), "\"new from the killed save\"\r\n") << files;

        SaveCallLog log;
        log.noUnnamedFiles = !unnamedFiles;
        save(DataFileNames::tips, "new");

        QStringList expected = kept;
        expected << DataFileNames::tips << DataFileNames::settings;
        expected.sort();
        EXPECT_EQ(m_folder.fileNames(), expected) << files;
        EXPECT_EQ(m_folder.read(DataFileNames::tips), "\"new\"\r\n") << files;
        save(DataFileNames::settings, "1");
        expected.removeAll("zevodu.ini.tmp" + ended + "-0");
        EXPECT_EQ(m_folder.fileNames(), expected) << files;
    }
}

// Where the folder refuses new files the file is written in place. Whatever call of
// that write a kill falls before or after, and whatever call fails from there on, what
// is left is the old list, the new one, or a notice at the next start that names a copy
// of the old bytes. The first start that sees it tells; the next one does not.
TEST_F(FileSaveTest, InterruptedWriteInPlaceLeavesOldNewOrAWarningWithTheOldBytes)
{
    const QByteArray old =
        "\"Pierwsza stara porada, dosy\xe6 d\xb3uga\"\r\n\"Druga\"\r\n\"Trzecia\"\r\n";
    const QByteArray fresh = "\"Nowa\"\r\n";
    const QString state = m_folder.statePath();
    const auto startFresh = [&] {
        m_folder.write(DataFileNames::tips, old);
        QDir(state).removeRecursively();
        QDir().mkpath(state);
    };
    const auto saveInPlace = [&](SaveCallLog& log) {
        log.refusedFolder = folder();
        try {
            save(DataFileNames::tips, "Nowa");
            return true;
        } catch (const RuntimeError&) {
            return false;
        }
    };
    qsizetype calls = 0;
    {
        startFresh();
        SaveCallLog log;
        ASSERT_TRUE(saveInPlace(log));
        ASSERT_EQ(m_folder.read(DataFileNames::tips), fresh);
        calls = log.calls().size();
        ASSERT_GE(log.find("pwrite", statusOf(pathOf(DataFileNames::tips)).st_ino), 0);
    }

    enum Way { EndBefore, EndAfter, FailFrom };
    int warnings = 0;
    for (const Way way : {EndBefore, EndAfter, FailFrom}) {
        for (qsizetype call = 0; call < calls; ++call) {
            startFresh();
            const pid_t child = ::fork();
            if (child == 0) {
                SaveCallLog log;
                (way == EndBefore  ? log.endBefore
                 : way == EndAfter ? log.endAfter
                                   : log.failFrom) = call;
                std::_Exit(saveInPlace(log) ? 1 : 2);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const std::string where =
                "way " + std::to_string(way) + ", call " + std::to_string(call);
            const QByteArray left = m_folder.read(DataFileNames::tips);
            if (way == FailFrom && WEXITSTATUS(status) == 1) {
                EXPECT_EQ(left, fresh) << where;
            }

            const std::optional<QString> notice =
                RecoveryFolder(FolderPath(m_folder.path())).noticeAtStart();
            const QRegularExpressionMatch copy =
                QRegularExpression("Zapis pliku „zevodu.dat” w folderze programu „" +
                                   QRegularExpression::escape(m_folder.path()) +
                                   "” został przerwany: plik może zawierać część nowej i część "
                                   "poprzedniej treści. Poprzednia treść jest zachowana w pliku "
                                   "„([^”]+)”.")
                    .match(notice.value_or(QString()));
            if (left != old && left != fresh) {
                ASSERT_TRUE(copy.hasMatch()) << where << ": " << left.toStdString();
            }
            if (copy.hasMatch()) {
                ++warnings;
                QFile kept(copy.captured(1));
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << where;
                EXPECT_EQ(kept.readAll(), old) << where;
                EXPECT_FALSE(RecoveryFolder(FolderPath(m_folder.path())).noticeAtStart()) << where;
            }
        }
    }
    EXPECT_GT(warnings, 0);
}

// A replacement keeps the file's access control list and its other extended
// attributes, and takes no list the file did not have: whom the file shut out stays
// shut out, and the group bits, which hold a list's mask, open the file to nobody.
TEST_F(FileSaveTest, AReplacementKeepsTheAccessControlListAndTheOtherAttributes)
{
    constexpr std::uint32_t shutOut = 64001;
    constexpr std::uint32_t sharedWith = 64002;
    const QByteArray tips = pathOf(DataFileNames::tips);
    struct Case {
        const char* what;
        mode_t mode;
        QByteArray list;
        QByteArray note;
        // The folder's default list, which a new file in it takes.
        QByteArray folderDefault;
    };
    const Case cases[] = {
        {"a user shut out",
         0640,
         accessControlList(
             {{aclOwner, 6}, {aclUser, 0, shutOut}, {aclGroup, 4}, {aclMask, 4}, {aclOther, 0}}),
         {},
         {}},
        {"a user let write, the group not",
         0640,
         accessControlList(
             {{aclOwner, 6}, {aclUser, 6, sharedWith}, {aclGroup, 4}, {aclMask, 6}, {aclOther, 0}}),
         {},
         {}},
        {"an attribute of the user's", 0644, {}, "notatka", {}},
        {"no list, in a folder whose default list would give one",
         0600,
         {},
         {},
         accessControlList({{aclOwner, 7},
                            {aclUser, 7, sharedWith},
                            {aclGroup, 7},
                            {aclMask, 7},
                            {aclOther, 5}})},
    };
    for (const bool unnamedFiles : {true, false}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (unnamedFiles ? "" : ", named files");
            QFile::remove(QFile::decodeName(tips));
            m_folder.write(DataFileNames::tips, "\"old\"\r\n");
            ASSERT_EQ(::chmod(tips.constData(), c.mode), 0);
            const auto setOrSkip = [](const QByteArray& path, const char* name,
                                      const QByteArray& value) {
                if (value.isEmpty() ||
                    ::setxattr(path.constData(), name, value.constData(), value.size(), 0) == 0)
                    return true;
                return errno != ENOTSUP;
            };
            if (!setOrSkip(tips, "system.posix_acl_access", c.list) ||
                !setOrSkip(tips, "user.zevodu.notatka", c.note) ||
                !setOrSkip(folder(), "system.posix_acl_default", c.folderDefault))
                GTEST_SKIP() << "the file system of the temporary folder keeps no extended "
                                "attributes";
            const ExtendedAttributes before = ExtendedAttributes::ofName(tips);
            const struct stat old = statusOf(tips);
            ASSERT_EQ(before.isEmpty(), c.list.isEmpty() && c.note.isEmpty()) << what;

            SaveCallLog log;
            log.noUnnamedFiles = !unnamedFiles;
            save(DataFileNames::tips, "new");

            EXPECT_EQ(m_folder.read(DataFileNames::tips), "\"new\"\r\n") << what;
            EXPECT_NE(statusOf(tips).st_ino, old.st_ino) << what << ": not a replacement";
            EXPECT_TRUE(ExtendedAttributes::ofName(tips) == before) << what;
            EXPECT_EQ(statusOf(tips).st_mode, old.st_mode) << what;
            EXPECT_EQ(m_folder.fileNames(), QStringList{DataFileNames::tips}) << what;
            ::removexattr(folder().constData(), "system.posix_acl_default");
        }
    }
}

// Where the file system keeps the file's attributes but a new file takes none, the file
// is written in place, which keeps them all; with nowhere to keep its old bytes
// meanwhile, it is not written at all. Nothing is left beside it either way.
TEST_F(FileSaveTest, AttributesANewFileCannotTakeAreKeptByAWriteInPlaceOrTheSaveIsRefused)
{
    const QByteArray tips = pathOf(DataFileNames::tips);
    m_folder.write(DataFileNames::tips, "\"old\"\r\n");
    if (::setxattr(tips.constData(), "user.zevodu.notatka", "x", 1, 0) != 0)
        GTEST_SKIP() << "the file system of the temporary folder keeps no extended attributes";
    const ExtendedAttributes before = ExtendedAttributes::ofName(tips);
    const ino_t inode = statusOf(tips).st_ino;
    for (const bool unnamedFiles : {true, false}) {
        SaveCallLog log;
        log.noUnnamedFiles = !unnamedFiles;
        log.refusedAttributes = EOPNOTSUPP;
        try {
            FileSave save(QFile::decodeName(tips));
            ADD_FAILURE() << "a save without a keeper of the old bytes was opened";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), RuntimeError::Kind::AccessDenied);
            EXPECT_TRUE(error.message().endsWith(
                "nowy plik nie może zachować jego listy kontroli dostępu ani innych atrybutów "
                "rozszerzonych."))
                << error.message().toStdString();
        }
        EXPECT_EQ(m_folder.read(DataFileNames::tips), "\"old\"\r\n");
        EXPECT_EQ(m_folder.fileNames(), QStringList{DataFileNames::tips});

        save(DataFileNames::tips, unnamedFiles ? "in place" : "in place again");
        EXPECT_EQ(m_folder.read(DataFileNames::tips),
                  unnamedFiles ? "\"in place\"\r\n" : "\"in place again\"\r\n");
        EXPECT_EQ(statusOf(tips).st_ino, inode);
        EXPECT_TRUE(ExtendedAttributes::ofName(tips) == before);
        EXPECT_EQ(m_folder.fileNames(), QStringList{DataFileNames::tips});
        m_folder.write(DataFileNames::tips, "\"old\"\r\n");
    }
}

// At no moment is the replacement of a file more open to others than the file: a
// temporary file with a name, where the file system has no unnamed ones, is the user's
// alone from its first moment until it takes the file's mode.
TEST_F(FileSaveTest, TheReplacementIsNeverMoreOpenThanTheFile)
{
    const mode_t savedMask = ::umask(022);
    const QByteArray tips = pathOf(DataFileNames::tips);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0664)}) {
        m_folder.write(DataFileNames::tips, "\"old\"\r\n");
        ASSERT_EQ(::chmod(tips.constData(), mode), 0);
        SaveCallLog log;
        log.noUnnamedFiles = true;
        mode_t widest = 0;
        qsizetype seen = 0;
        log.afterEach = [&](const SaveCallLog::Call& call) {
            if (!call.path.startsWith(tips + ".tmp"))
                return;
            struct stat status {};
            if (::lstat(call.path.constData(), &status) == 0) {
                widest |= status.st_mode & 077;
                ++seen;
            }
        };
        save(DataFileNames::tips, "new");
        EXPECT_GT(seen, 0) << std::oct << mode;
        EXPECT_EQ(widest & ~mode, 0u) << std::oct << mode << ": at one moment " << widest;
        EXPECT_EQ(statusOf(tips).st_mode & 07777, mode);
    }
    ::umask(savedMask);
}

// In a folder where nothing can be removed, a replacement could neither take the file's
// name nor go again: the file is written in place, a new one is made from a file
// without a name, and nothing is ever left beside them, not even where the save is
// refused. The copy of the old bytes is not kept where it could not go again either.
TEST_F(FileSaveTest, AnAppendOnlyFolderIsWrittenInPlaceAndKeepsNothingElse)
{
    m_folder.write(DataFileNames::tips, "\"old\"\r\n");
    const ino_t inode = statusOf(pathOf(DataFileNames::tips)).st_ino;
    const RecoveryFolder recovery{FolderPath(m_folder.path())};
    const auto recoveryNames = [&] {
        return QDir(QFile::decodeName(recovery.path()))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const RuntimeError& error) {
            return error.message();
        }
        return QString();
    };
    {
        const AppendOnlyFolder appendOnly(folder());
        if (!appendOnly.isSet())
            GTEST_SKIP() << "making a folder append-only needs the capability and a file "
                            "system that keeps the attribute";
        for (const bool unnamedFiles : {true, false}) {
            SaveCallLog log;
            log.noUnnamedFiles = !unnamedFiles;
            save(DataFileNames::tips, unnamedFiles ? "new" : "newer");
            EXPECT_EQ(m_folder.read(DataFileNames::tips),
                      unnamedFiles ? "\"new\"\r\n" : "\"newer\"\r\n");
            EXPECT_EQ(statusOf(pathOf(DataFileNames::tips)).st_ino, inode);
            // The copy of the old bytes went with the complete write.
            EXPECT_EQ(recoveryNames(), QStringList{"folder-programu.txt"});
            EXPECT_EQ(
                refusal([&] { FileSave save(QFile::decodeName(pathOf(DataFileNames::tips))); }),
                "Brak dostępu do pliku „" + QFile::decodeName(pathOf(DataFileNames::tips)) +
                    "” w folderze „" + QFile::decodeName(folder()) +
                    "”: w tym folderze nie można usuwać ani zastępować plików.");
        }
        {
            SaveCallLog log;
            log.noUnnamedFiles = true;
            EXPECT_TRUE(refusal([&] {
                            save(DataFileNames::settings, "1");
                        }).endsWith(": w tym folderze nie można usuwać ani zastępować plików."));
        }
        EXPECT_EQ(m_folder.fileNames(), QStringList{DataFileNames::tips});
        save(DataFileNames::settings, "1");
        EXPECT_EQ(m_folder.read(DataFileNames::settings), "\"1\"\r\n");
        EXPECT_EQ(m_folder.fileNames(),
                  QStringList({DataFileNames::tips, DataFileNames::settings}));
    }
    // Nor is the copy kept where nothing can be removed, in the recovery folder or the
    // home folder; with no other place either, the write in place is refused.
    {
        QTemporaryDir home;
        const EnvironmentValue homeValue("HOME", QFile::encodeName(home.path()));
        const EnvironmentValue temporary("TMPDIR", pathOf(DataFileNames::tips));
        const AppendOnlyFolder appendOnly(recovery.path());
        const AppendOnlyFolder appendOnlyHome(QFile::encodeName(home.path()));
        ASSERT_TRUE(appendOnly.isSet() && appendOnlyHome.isSet());
        SaveCallLog log;
        log.refusedFolder = folder();
        const QString message = refusal([&] { save(DataFileNames::tips, "not written"); });
        EXPECT_TRUE(message.contains("w tym folderze nie można usuwać ani zastępować plików"))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith("Kopii nie udało się zapisać także w folderze domowym ani "
                                     "w folderze plików tymczasowych."))
            << message.toStdString();
        EXPECT_EQ(recoveryNames(), QStringList{"folder-programu.txt"});
        EXPECT_EQ(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
    EXPECT_EQ(m_folder.read(DataFileNames::tips), "\"newer\"\r\n");
}

} // namespace
