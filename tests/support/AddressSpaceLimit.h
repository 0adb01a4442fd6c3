// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <sys/resource.h>

// A sanitizer reserves address space by the terabyte, so tests that limit it cannot
// run in a sanitized build.
#if defined(__SANITIZE_ADDRESS__)
#define ZEVODU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEVODU_SANITIZED 1
#endif
#endif

// Lets the process have only so many bytes of address space beyond what it uses now,
// as a machine out of memory would. For a death test's child: it is never undone (a
// test that goes on keeps the limit in an AddressSpaceLimitKept first).
inline void limitAddressSpaceToMore(rlim_t bytes)
{
    QFile status("/proc/self/statm");
    status.open(QIODevice::ReadOnly);
    const rlim_t used = status.readAll().split(' ').at(0).toULongLong() * 4096;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = used + bytes;
    setrlimit(RLIMIT_AS, &limit);
}

// The address space limit as it was when this was made, put back when it goes.
class AddressSpaceLimitKept {
public:
    AddressSpaceLimitKept() { getrlimit(RLIMIT_AS, &m_before); }
    ~AddressSpaceLimitKept() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimitKept(const AddressSpaceLimitKept&) = delete;
    AddressSpaceLimitKept& operator=(const AddressSpaceLimitKept&) = delete;

private:
    rlimit m_before{};
};
