// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>

// Makes every write past the given size fail, as a full disk would, until destroyed.
// Root is bound by it too, unlike file permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
