// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <sys/types.h>

// One way a FileSave puts new bytes in place of a file's. After a failed step nothing
// more is written: every later write or commit fails with the same cause.
class SaveStrategy {
public:
    virtual ~SaveStrategy() = default;
    SaveStrategy(const SaveStrategy&) = delete;
    SaveStrategy& operator=(const SaveStrategy&) = delete;

    // Throws RuntimeError: DeviceError.
    virtual void write(const char* data, qsizetype size) = 0;
    // Throws RuntimeError: NotRegularFile or DeviceError.
    virtual void commit() = 0;

protected:
    // fileName: the name the caller opened, for messages.
    explicit SaveStrategy(const QString& fileName);

    // Writes every byte, at the offset where one is given; the error number, 0 if none.
    static int writeAll(int descriptor, const char* data, qsizetype size, off_t offset = -1);
    // Throws the error of an earlier failed step, if any.
    void throwIfFailed();
    [[noreturn]] void fail(int error);

    const QString m_fileName;
    int m_error = 0;
};
