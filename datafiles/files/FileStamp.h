// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <ctime>
#include <optional>
#include <sys/types.h>

struct stat;

// What the file system tells of a file that any write changes: its device and inode,
// its size, and its change and modification times to the nanosecond. The same stamp
// taken twice means nobody wrote the file in between, unless the file last changed so
// close to when the first was taken that a write right after could have left the same
// times: the file system's clock may step as coarsely as two seconds. Such a stamp
// proves nothing.
class FileStamp {
public:
    // Of the open file, now; since: when this program began to read or write it, so that
    // a write by someone else while it did is not taken for the file it knows.
    static std::optional<FileStamp> of(int descriptor, const timespec& since);
    // Of the file by name, following links, now; nothing when it cannot be told.
    static std::optional<FileStamp> ofName(const QByteArray& name);
    // The time to give as since: now.
    static timespec now();

    // True when the file surely was not written between this stamp and the later one.
    bool stillDescribes(const FileStamp& later) const;

private:
    explicit FileStamp(const struct stat& status);

    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_changed{};
    timespec m_modified{};
    bool m_racy = false;
};
