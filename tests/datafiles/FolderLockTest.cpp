// SPDX-License-Identifier: MIT
#include "FolderLock.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RuntimeError.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Held, the lock keeps a second taker waiting, whether it is another descriptor of this
// process or another process; let go, it is the next taker's.
TEST(FolderLock, OneHolderAtATime)
{
    ProgramFolderFixture folder;
    const ProgramFolder programs(folder.path());
    {
        const FolderLock first = programs.lock();
        try {
            FolderLock second(programs.path(), 200ms);
            FAIL() << "taken twice";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), RuntimeError::Kind::DeviceError);
            EXPECT_EQ(error.message(),
                      "Folder „" + folder.path() +
                          "” jest zajęty: inny program zapisuje w nim od ponad 1 s.");
        }
    }
    EXPECT_NO_THROW(FolderLock(programs.path(), 0ms));

    // The other process marks the end of its turn before it lets go: the lock comes
    // here only after that mark.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QString mark = folder.filePath("turn-ended");
    const pid_t other = ::fork();
    if (other == 0) {
        const FolderLock held = programs.lock();
        if (::write(ready[1], "x", 1) != 1)
            std::_Exit(2);
        ::usleep(300 * 1000);
        QFile(mark).open(QIODevice::WriteOnly);
        std::_Exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_THROW(FolderLock(programs.path(), 50ms), RuntimeError);
    const FolderLock after = programs.lock();
    EXPECT_TRUE(QFile::exists(mark));
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A folder that cannot be opened holds no lock, and the work goes on: a second taker
// does not wait.
TEST(FolderLock, WithoutAFolderToLockNothingIsHeld)
{
    ProgramFolderFixture folder;
    const FolderPath missing(folder.filePath("missing"));
    const FolderLock first(missing);
    EXPECT_NO_THROW(FolderLock(missing, 0ms));
    const FolderLock unnamed = ProgramFolder(FolderPath()).lock();
    EXPECT_NO_THROW(FolderLock(FolderPath(), 0ms));
}

} // namespace
