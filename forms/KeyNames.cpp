// SPDX-License-Identifier: MIT
#include "KeyNames.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// Pairs the name Qt asks to have translated with the name the menus show instead.
struct KeyName {
    const char* qt;
    const char* ours;
};

// Qt's name of each key, and the one the manual pages use.
constexpr KeyName names[] = {
    {"Return", "Enter"}, {"Del", "Delete"}, {"Home", "Home"}, {"End", "End"},
    {"Up", "Góra"},      {"Down", "Dół"},   {"PgUp", "PgUp"}, {"PgDown", "PgDown"},
};

} // namespace

KeyNames* KeyNames::install()
{
    // The application instance is the parent, so it deletes the names; the translator joins any
    // installed before it.
    auto* names = new KeyNames(QCoreApplication::instance());
    QCoreApplication::installTranslator(names);
    return names;
}

QString KeyNames::translate(const char* context, const char* sourceText, const char*, int) const
{
    // Only the key names in shortcut texts are replaced; an empty string tells Qt to ask the next
    // translator.
    if (std::strcmp(context, "QShortcut") != 0)
        return QString();
    for (const KeyName& name : names) {
        // For example "Return" gives "Enter", while "Ctrl" is not listed and falls through to the
        // empty string.
        if (std::strcmp(sourceText, name.qt) == 0)
            return QString::fromUtf8(name.ours);
    }
    return QString();
}
