// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The set-up both programs make once their QApplication exists.
class Application {
public:
    // Names the application, shows errors that nothing handled in a box titled with
    // that name (then ends), puts Qt's own texts in Polish, and turns a write past the
    // file size limit into a failed write instead of the end of the program.
    static void setUp(const QString& name);
};
