// SPDX-License-Identifier: MIT
#include "PolishTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* PolishTranslation::install()
{
    return install(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* PolishTranslation::install(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The catalogue by its full name: asked by locale, Qt would try several names.
    if (!translator->load(QStringLiteral("qtbase_pl"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
