#pragma once

#include <QString>

// Makes a folder the current directory, so that the data files open by bare name.
class ProgramFolder {
public:
    // The folder of the running program; needs a Q(Core)Application.
    static QString path();
    // Switches to the given folder (with its drive, where the system has drive letters).
    // Throws RuntimeError: PathNotFound.
    static void switchTo(const QString& folder);
};
