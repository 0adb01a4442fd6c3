// SPDX-License-Identifier: MIT
#include "TipListRoom.h"
#include "AddressSpaceLimit.h"
#include "ProgramFolder.h"
#include "ProgramFolderFixture.h"
#include "RecordReader.h"
#include "TipFile.h"
#include "TipList.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <thread>

namespace {

// Address space limits do not work under the address sanitizer, which reserves
// terabytes of it: these tests are skipped there.
#ifndef ZEVODU_SANITIZED
constexpr rlim_t mebibyte = 1024 * 1024;

QByteArray tipFile(int tips)
{
    QByteArray bytes;
    for (int i = 0; i < tips; ++i)
        bytes += "\"porada " + QByteArray::number(i) + "\"\r\n";
    return bytes;
}

rlim_t mappedBytes()
{
    QFile status("/proc/self/statm");
    status.open(QIODevice::ReadOnly);
    return status.readAll().split(' ').at(0).toULongLong() * 4096;
}

// What failed, on standard error for the death test's message; true when nothing did.
bool expect(bool holds, const char* what)
{
    if (!holds)
        std::fprintf(stderr, "failed: %s\n", what);
    return holds;
}

// The start of the editor on a file of that many tips, with only that much address
// space left to it; 0 when it went as it should, where expected tells whether the list
// fits. Runs in a death test's child: the limit cannot be undone.
int startWithRoom(int tips, rlim_t room, bool fits)
{
    ProgramFolderFixture folder;
    const QByteArray bytes = tipFile(tips);
    folder.write("zevodu.dat", bytes);
    TipFile file(folder.path());
    TipList list;
    limitAddressSpaceToMore(room);
    bool refused = false;
    try {
        file.load(list);
    } catch (const std::bad_alloc&) {
        refused = true;
    }
    bool good = expect(refused == !fits, fits ? "the list was refused" : "the list was loaded");
    good &= expect(list.count() == tips, "the list does not hold the tips read");
    if (fits)
        return good ? 0 : 1;
    good &= expect(file.loadProblem() == QStringLiteral("Brak pamięci."), "no load problem");
    // A signal while the report is up: nobody can be asked, and the list was never shown.
    const std::optional<QString> line = file.saveUnattended(list.texts());
    good &= expect(folder.read("zevodu.dat") == bytes, "the file was changed");
    QDirIterator kept(folder.statePath(), {"zevodu-*.dat"}, QDir::Files,
                      QDirIterator::Subdirectories);
    good &= expect(kept.hasNext(), "no recovery file");
    if (kept.hasNext()) {
        QFile copy(kept.next());
        good &= expect(copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes,
                       "the recovery file does not hold the list");
    }
    good &= expect(line && line->contains("plik „zevodu.dat” nie został wczytany w całości"),
                   "the cause is not the start's");
    if (line)
        std::fprintf(stderr, "%s\n", line->toLocal8Bit().constData());
    return good ? 0 : 1;
}
#endif

// The room is the address space the limit leaves beside what the process maps; a
// long list needs more of it than the window alone.
TEST(TipListRoomDeathTest, WeighsTheListAgainstTheAddressSpaceLeft)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY) {
        EXPECT_TRUE(TipListRoom::holds(100'000'000)) << "without a limit nothing is refused";
    }
    // A list that grows needs room for the longer row array of the model too, which
    // may be copied into one twice as long.
    struct Case {
        rlim_t room;
        qsizetype tips;
        // Tips more, for a growth; -1 for a list of that many tips at start.
        qsizetype more;
        bool holds;
    };
    const Case cases[] = {
        {64 * mebibyte, 1000, -1, true},
        {16 * mebibyte, 1, -1, false},
        {64 * mebibyte, 2'000'000, -1, false},
        {96 * mebibyte, 2'000'000, -1, true},
        {64 * mebibyte, 999, 1, true},
        {16 * mebibyte, 0, 1, false},
        {96 * mebibyte, 1'000'000, 1'000'000, false},
        {192 * mebibyte, 1'000'000, 1'000'000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                limitAddressSpaceToMore(c.room);
                const bool holds = c.more < 0 ? TipListRoom::holds(c.tips)
                                              : TipListRoom::holdsMore(c.tips, c.more);
                std::_Exit(holds ? 3 : 4);
            },
            ::testing::ExitedWithCode(c.holds ? 3 : 4), "")
            << c.tips << " tips and " << c.more << " more in " << c.room / mebibyte << " MiB";
    }
#endif
}

// A thread's first allocation would reserve a heap of its own, 64 MiB of the room the
// list was weighed against.
TEST(TipListRoomDeathTest, ThreadsStartedAfterTheWeighingTakeNoHeapOfTheirOwn)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpaceToMore(512 * mebibyte);
            TipListRoom::shareOneHeapUnderALimit();
            const rlim_t before = mappedBytes();
            std::thread([] { delete[] new char[1000]; }).join();
            const rlim_t grown = mappedBytes() - before;
            std::fprintf(stderr, "grown by %llu bytes\n", static_cast<unsigned long long>(grown));
            std::_Exit(grown < 32 * mebibyte ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

// A list the list box has no room for is reported as a lack of memory, as the reading
// reports it, before a window could crash on it; the file stays, and a signal while the
// report is up keeps the list beside it and says why.
TEST(TipListRoomDeathTest, AListWithoutRoomIsALackOfMemoryAtStart)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(startWithRoom(1000, 16 * mebibyte, false)), ::testing::ExitedWithCode(0),
                "nie został wczytany w całości");
    EXPECT_EXIT(std::_Exit(startWithRoom(1000, 64 * mebibyte, true)), ::testing::ExitedWithCode(0),
                "");
#endif
}

// The list box lays out every row, so the start weighs every row read: a long list
// is refused where the room would hold half of its rows. The room is measured in the
// child: what a first reading of the same file took, which the start's reading takes
// again, and a quarter of the rows' own weight short of the list's need.
TEST(TipListRoomDeathTest, TheStartWeighsEveryRowOfTheList)
{
#ifdef ZEVODU_SANITIZED
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int tips = 3'000'000;
    EXPECT_EXIT(
        {
            ProgramFolderFixture folder;
            folder.write("zevodu.dat", tipFile(tips));
            const rlim_t before = mappedBytes();
            QStringList first;
            {
                RecordReader reader = ProgramFolder(folder.path()).reader("zevodu.dat");
                TipFile::read(reader, first);
            }
            const rlim_t reading = mappedBytes() - before;
            const quint64 rows = TipListRoom::need(tips) - TipListRoom::need(0);
            TipFile file(folder.path());
            TipList list;
            limitAddressSpaceToMore(reading + TipListRoom::need(tips) - rows / 4);
            bool refused = false;
            try {
                file.load(list);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
            std::fprintf(stderr, "reading took %llu MiB; %d of %d tips read\n",
                         static_cast<unsigned long long>(reading / mebibyte), int(list.count()),
                         tips);
            std::_Exit(refused && list.count() == tips ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
