// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The set-up both programs make once their QApplication exists.
class Application {
public:
    // Names the application, its version and its desktop entry (so that docks match
    // the window to it), shows errors that nothing handled in a box titled with that
    // name (then ends), puts Qt's own texts in Polish with keys named as the manual
    // pages name them, and turns a write past the file size limit into a failed write
    // instead of the end of the program.
    static void setUp(const QString& name, const QString& desktopFileName = QString(),
                      const QString& version = QString());
};
