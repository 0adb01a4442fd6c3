// SPDX-License-Identifier: MIT
#include "PolishFortunes.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QList<std::pair<QString, QByteArray>> PolishFortunes::files()
{
    const QDir folder(QStringLiteral("/usr/share/games/fortunes/pl"));
    QList<std::pair<QString, QByteArray>> files;
    for (const QString& name : folder.entryList(QDir::Files)) {
        // The indexes the fortune program makes beside each file.
        if (name.endsWith(QLatin1String(".dat")) || name.endsWith(QLatin1String(".u8")))
            continue;
        QFile file(folder.filePath(name));
        // A file left out would leave its sayings untried without a word.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        files.append({name, file.readAll()});
    }
    return files;
}
