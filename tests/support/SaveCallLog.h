// SPDX-License-Identifier: MIT
#pragma once

#include "SaveCalls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Puts its own calls in place of the system's for saves while it lives: each call is
// recorded in order, and a test may refuse new files in one folder (as a folder the
// user may not write does), unnamed files or extended attributes, fail every call from
// a given one on, look at the files after each call, or end the process before or after
// a given call as a kill would.
class SaveCallLog {
public:
    struct Call {
        QByteArray name;
        // The path named, or the one the descriptor was opened with.
        QByteArray path;
        // The file or folder a descriptor call works on.
        ino_t inode = 0;
        bool onFolder = false;
    };

    SaveCallLog()
    {
        s_log = this;
        SaveCalls::inUse = {open,   write,  pwrite, ftruncate, fsync,       linkat,
                            rename, unlink, mkdir,  fsetxattr, fremovexattr};
    }
    ~SaveCallLog()
    {
        SaveCalls::inUse = SaveCalls::system;
        s_log = nullptr;
    }
    SaveCallLog(const SaveCallLog&) = delete;
    SaveCallLog& operator=(const SaveCallLog&) = delete;

    const QList<Call>& calls() const { return m_calls; }
    // The index of the first call of that name on that path (or inode), from a given
    // index on; -1 when there is none.
    qsizetype find(const char* name, const QByteArray& path, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_calls.size(); ++i) {
            if (m_calls[i].name == name && m_calls[i].path == path)
                return i;
        }
        return -1;
    }
    qsizetype find(const char* name, ino_t inode, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_calls.size(); ++i) {
            if (m_calls[i].name == name && m_calls[i].inode == inode)
                return i;
        }
        return -1;
    }

    // New files in this folder are refused, as by a folder the user may not write.
    QByteArray refusedFolder;
    // Files without a name are refused, as by a file system that has none.
    bool noUnnamedFiles = false;
    // Every call from this index on fails with EIO, doing nothing.
    std::optional<qsizetype> failFrom;
    // Extended attributes are refused, as by a file system that keeps some of them but
    // takes no new ones, with this error.
    int refusedAttributes = 0;
    // Called after each call that succeeded, with the call.
    std::function<void(const Call&)> afterEach;
    // The process ends at once before, or right after, the call of this index, or
    // before the first call of this name.
    std::optional<qsizetype> endBefore;
    QByteArray endBeforeFirst;
    std::optional<qsizetype> endAfter;
    int endStatus = 0;

private:
    // Records the call; false when it is to fail.
    static bool begin(Call call)
    {
        SaveCallLog& log = *s_log;
        const qsizetype index = log.m_calls.size();
        log.m_calls << call;
        if (log.endBefore == index || call.name == log.endBeforeFirst)
            ::_exit(log.endStatus);
        if (log.failFrom && index >= *log.failFrom) {
            errno = EIO;
            return false;
        }
        return true;
    }
    template <class Result> static Result end(Result result)
    {
        const int error = errno;
        if (s_log->endAfter == s_log->m_calls.size() - 1)
            ::_exit(s_log->endStatus);
        if (result >= 0 && s_log->afterEach)
            s_log->afterEach(s_log->m_calls.last());
        errno = error;
        return result;
    }
    static Call onDescriptor(const char* name, int descriptor)
    {
        struct stat status {};
        ::fstat(descriptor, &status);
        return {name, s_log->m_paths.value(descriptor), status.st_ino, S_ISDIR(status.st_mode)};
    }
    static bool refused(const char* path, int flags)
    {
        const QByteArray& folder = s_log->refusedFolder;
        if (folder.isEmpty())
            return false;
        const QByteArray name(path);
        return ((flags & O_TMPFILE) == O_TMPFILE && name == folder) ||
               ((flags & O_CREAT) && name.startsWith(folder + '/'));
    }

    static int open(const char* path, int flags, mode_t mode)
    {
        if (!begin({"open", path}))
            return -1;
        if (refused(path, flags)) {
            errno = EACCES;
            return end(-1);
        }
        if (s_log->noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return end(-1);
        }
        const int descriptor = ::open(path, flags, mode);
        if (descriptor >= 0)
            s_log->m_paths.insert(descriptor, path);
        return end(descriptor);
    }
    static ssize_t write(int descriptor, const void* data, size_t size)
    {
        if (!begin(onDescriptor("write", descriptor)))
            return -1;
        return end(::write(descriptor, data, size));
    }
    static ssize_t pwrite(int descriptor, const void* data, size_t size, off_t offset)
    {
        if (!begin(onDescriptor("pwrite", descriptor)))
            return -1;
        return end(::pwrite(descriptor, data, size, offset));
    }
    static int ftruncate(int descriptor, off_t size)
    {
        if (!begin(onDescriptor("ftruncate", descriptor)))
            return -1;
        return end(::ftruncate(descriptor, size));
    }
    static int fsync(int descriptor)
    {
        if (!begin(onDescriptor("fsync", descriptor)))
            return -1;
        return end(::fsync(descriptor));
    }
    static int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
    {
        if (!begin({"linkat", to}))
            return -1;
        return end(::linkat(fromFolder, from, toFolder, to, flags));
    }
    static int rename(const char* from, const char* to)
    {
        if (!begin({"rename", to}))
            return -1;
        return end(::rename(from, to));
    }
    static int unlink(const char* path)
    {
        if (!begin({"unlink", path}))
            return -1;
        return end(::unlink(path));
    }
    static int mkdir(const char* path, mode_t mode)
    {
        if (!begin({"mkdir", path}))
            return -1;
        return end(::mkdir(path, mode));
    }
    static int fsetxattr(int descriptor, const char* name, const void* value, size_t size,
                         int flags)
    {
        if (!begin(onDescriptor("fsetxattr", descriptor)))
            return -1;
        if (s_log->refusedAttributes != 0) {
            errno = s_log->refusedAttributes;
            return end(-1);
        }
        return end(::fsetxattr(descriptor, name, value, size, flags));
    }
    static int fremovexattr(int descriptor, const char* name)
    {
        if (!begin(onDescriptor("fremovexattr", descriptor)))
            return -1;
        if (s_log->refusedAttributes != 0) {
            errno = s_log->refusedAttributes;
            return end(-1);
        }
        return end(::fremovexattr(descriptor, name));
    }

    inline static SaveCallLog* s_log = nullptr;
    QList<Call> m_calls;
    QHash<int, QByteArray> m_paths;
};
