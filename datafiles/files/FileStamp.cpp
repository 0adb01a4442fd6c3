// SPDX-License-Identifier: MIT
#include "FileStamp.h"

#include <sys/stat.h>

namespace {

// The coarsest step of a file system's clock: FAT keeps times to two seconds.
constexpr time_t coarsestStep = 2;

bool operator==(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator<(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

FileStamp::FileStamp(const struct stat& status)
    : m_device(status.st_dev)
    , m_inode(status.st_ino)
    , m_size(status.st_size)
    , m_changed(status.st_ctim)
    , m_modified(status.st_mtim)
{}

std::optional<FileStamp> FileStamp::of(int descriptor, const timespec& since)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    FileStamp stamp(status);
    // The change time, unlike the modification time, no program can set: a write
    // within a clock step of since could share it.
    timespec safe = since;
    safe.tv_sec -= coarsestStep;
    stamp.m_racy = !(stamp.m_changed < safe);
    return stamp;
}

std::optional<FileStamp> FileStamp::ofName(const QByteArray& name)
{
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    return FileStamp(status);
}

timespec FileStamp::now()
{
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

bool FileStamp::stillDescribes(const FileStamp& later) const
{
    return !m_racy && m_device == later.m_device && m_inode == later.m_inode &&
           m_size == later.m_size && m_changed == later.m_changed && m_modified == later.m_modified;
}
