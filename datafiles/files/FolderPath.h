// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A folder as the file system names it: bytes, not text, so that a folder whose name
// is not valid UTF-8 (a Latin-2 byte, say) can still be made current.
class FolderPath {
public:
    FolderPath() = default;
    // From text, in the file system's encoding (what QDir and QFile would use).
    FolderPath(const QString& path);
    explicit FolderPath(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The name for a message: bytes that are not valid text are shown as "?".
    QString displayName() const;

    // The folder part of a file's path as the system reads it: "." for a bare name.
    static QByteArray partOf(const QByteArray& filePath);
    // A file's or folder's path after links, absolute; nothing where it cannot be resolved.
    static std::optional<QByteArray> resolved(const QByteArray& path);
    // The same, or the path as given where it cannot be resolved.
    static QByteArray real(const QByteArray& path);
    // Whether nothing in the folder can be removed or replaced: it is append-only or
    // immutable. Not every file system keeps these attributes; where it does not, or
    // the folder cannot be opened to ask, removals are taken as allowed.
    static bool refusesRemovals(const QByteArray& folder);

private:
    QByteArray m_bytes;
};
