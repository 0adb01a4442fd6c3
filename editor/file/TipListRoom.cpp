// SPDX-License-Identifier: MIT
#include "TipListRoom.h"

#include "RegularFile.h"

#include <QString>

#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each row has its place and its scroll step in arrays that grow to the next power of
// two, at most twice the rows, and the scroll bar copies the places once more.
constexpr quint64 bytesPerRow = 5 * sizeof(int);
// The threads the toolkit starts as the window shows take a stack each, and drawing
// the window and a message box take some more.
constexpr quint64 forTheWindow = 32 * 1024 * 1024;

// The process's mapped size as the limit counts it: the first field of statm, in pages.
std::optional<quint64> mappedNow()
{
    try {
        const QByteArray statm = RegularFile(QStringLiteral("/proc/self/statm")).readAll();
        bool isNumber = false;
        const quint64 pages = statm.left(statm.indexOf(' ')).toULongLong(&isNumber);
        if (!isNumber)
            return std::nullopt;
        return pages * quint64(::sysconf(_SC_PAGESIZE));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// Bytes the process may still map, or nothing where there is no limit to it.
std::optional<quint64> left()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::optional<quint64> mapped = mappedNow();
    if (!mapped)
        return std::nullopt;
    return limit.rlim_cur > *mapped ? quint64(limit.rlim_cur) - *mapped : 0;
}

} // namespace

quint64 TipListRoom::need(qsizetype tips)
{
    return forTheWindow + quint64(qMax<qsizetype>(tips, 1)) * bytesPerRow;
}

bool TipListRoom::holds(qsizetype tips)
{
    const std::optional<quint64> room = left();
    if (!room)
        return true;
    return *room >= need(tips);
}

bool TipListRoom::holdsMore(qsizetype tips, qsizetype more)
{
    const std::optional<quint64> room = left();
    if (!room)
        return true;
    // A row array that has no place left grows to as much again.
    const quint64 rows = quint64(tips) + quint64(more);
    return *room >= need(qsizetype(rows)) + 2 * rows * sizeof(QString);
}

void TipListRoom::shareOneHeapUnderALimit()
{
#ifdef M_ARENA_MAX
    // A thread's own heap reserves 64 MiB, and the toolkit's threads start between the
    // list's first rows and its last: the rows would find the room weighed gone.
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
#endif
}
