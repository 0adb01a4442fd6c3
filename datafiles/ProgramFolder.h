// SPDX-License-Identifier: MIT
#pragma once

#include "FolderPath.h"

// Makes a folder the current directory, so that the data files open by bare name.
class ProgramFolder {
public:
    // The folder of the running program, byte for byte as the file system names it.
    static FolderPath path();
    // Switches to the given folder (with its drive, where the system has drive letters).
    // Throws RuntimeError: PathNotFound.
    static void switchTo(const FolderPath& folder);
};
