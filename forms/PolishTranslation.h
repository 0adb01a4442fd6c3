// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTranslator;

// Qt's own texts (dialog buttons, context menus) in Polish, as the programs' own texts
// are, whatever the user's locale.
class PolishTranslation {
public:
    // Installs Qt's Polish catalogue from the folder, by default Qt's translations
    // folder. Nothing when it is not there: Qt's texts then stay English. The
    // translator belongs to the application; deleting it takes the texts back.
    static QTranslator* install();
    static QTranslator* install(const QString& folder);
};
