// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>

// The bytes of an access control list as the system keeps it in the attribute
// system.posix_acl_access: a version, then entries of a kind, permissions and an id.
enum AclKind : std::uint16_t {
    aclOwner = 0x01,
    aclUser = 0x02,
    aclGroup = 0x04,
    aclNamedGroup = 0x08,
    aclMask = 0x10,
    aclOther = 0x20,
};
constexpr std::uint32_t aclNoId = 0xffffffff;

struct AclEntry {
    AclKind kind;
    std::uint16_t permissions;
    std::uint32_t id = aclNoId;
};

inline QByteArray accessControlList(std::initializer_list<AclEntry> entries)
{
    QByteArray bytes;
    const auto add = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xff);
    };
    add(2, 4);
    for (const AclEntry& entry : entries) {
        add(entry.kind, 2);
        add(entry.permissions, 2);
        add(entry.id, 4);
    }
    return bytes;
}
