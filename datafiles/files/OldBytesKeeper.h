// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class FolderPath;

// Somewhere a write in place keeps the file's old bytes until it is complete: a write
// cut short by a crash cannot be undone by the save itself, so the bytes must outlive
// the process. The save only asks; what keeps them lies above the file layer.
class OldBytesKeeper {
public:
    virtual ~OldBytesKeeper() = default;

    // Keeps the bytes of the file by that name in the folder (its real path) before the
    // file is written in place, and gives the copy's full path. Throws RuntimeError.
    virtual QString keep(const FolderPath& folder, const QString& fileName,
                         const QByteArray& bytes) const = 0;
    // The write in place is complete, or undone: the copy goes.
    virtual void release(const QString& copyPath) const = 0;
};
