#pragma once

#include <QString>

// The set-up both programs make once their QApplication exists.
class Application {
public:
    // Names the application, shows errors that nothing handled in a box titled with
    // that name (then ends), and puts Qt's own texts in Polish.
    static void setUp(const QString& name);
};
