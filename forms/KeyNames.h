// SPDX-License-Identifier: MIT
#pragma once

#include <QTranslator>

// The names menus give keys, as the programs' manual pages give them, whether or not
// Qt's own Polish catalogue is there: "Enter" for the key Qt calls Return, "Delete" for
// Del, "Home" and "End" as the keys say (the catalogue's "Katalog domowy" is a folder),
// "Góra" and "Dół" for the arrows. Every other text is left to the translators
// installed before it.
class KeyNames : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    // Installs the names for the application; it owns them.
    static KeyNames* install();

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};
