// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMap>
#include <optional>

// The extended attributes of a file, by name: its access control list
// (system.posix_acl_access) and whatever else the user may read. A file that replaces
// another needs them all, or its permissions are not the old file's: without the list, a
// user it shut out may read the file, and the group bits, which held its mask, open the
// file to the whole group.
class ExtendedAttributes {
public:
    using Values = QMap<QByteArray, QByteArray>;

    // Of the file by name, following links; none where it has none or the file system
    // keeps none.
    static ExtendedAttributes ofName(const QByteArray& path);
    // Of the open file.
    static ExtendedAttributes of(int descriptor);
    // The value of one of them of the file by name, following links; nothing where the
    // file has none by that name or it cannot be read.
    static std::optional<QByteArray> value(const QByteArray& path, const char* name);

    bool isEmpty() const { return m_known && m_values.isEmpty(); }
    bool operator==(const ExtendedAttributes& other) const
    {
        return m_known && other.m_known && m_values == other.m_values;
    }

    // Gives the open file exactly these: sets each it lacks or holds with another value,
    // and removes those these lack (an access control list the folder's default gave a
    // new file, say). False, with errno set, where the file system refuses one, or where
    // these could not all be read (a user's attribute of a file the user may not read).
    bool applyTo(int descriptor) const;

private:
    explicit ExtendedAttributes(std::optional<Values> values);

    bool m_known;
    Values m_values;
};
