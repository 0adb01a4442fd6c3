// SPDX-License-Identifier: MIT
#include "DataFileNames.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordWriter.h"
#include "RecoveryFolder.h"
#include "RuntimeError.h"
#include "SaveCallLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

} // namespace
