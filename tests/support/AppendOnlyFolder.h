// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The folder is append-only while the object lives, where the file system and the
// user's capabilities let it be made so.
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const QByteArray& folder)
        : m_descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        m_set = m_descriptor >= 0 && ::ioctl(m_descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                (flags |= FS_APPEND_FL, ::ioctl(m_descriptor, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~AppendOnlyFolder()
    {
        int flags = 0;
        if (m_set && ::ioctl(m_descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_APPEND_FL;
            ::ioctl(m_descriptor, FS_IOC_SETFLAGS, &flags);
        }
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

    bool isSet() const { return m_set; }

private:
    int m_descriptor;
    bool m_set = false;
};
