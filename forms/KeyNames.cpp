// SPDX-License-Identifier: MIT
#include "KeyNames.h"

#include <QCoreApplication>
#include <cstring>

KeyNames* KeyNames::install()
{
    auto* names = new KeyNames(QCoreApplication::instance());
    QCoreApplication::installTranslator(names);
    return names;
}

QString KeyNames::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (std::strcmp(context, "QShortcut") != 0)
        return QString();
    if (std::strcmp(sourceText, "Return") == 0)
        return QStringLiteral("Enter");
    if (std::strcmp(sourceText, "Del") == 0)
        return QStringLiteral("Delete");
    return QString();
}
