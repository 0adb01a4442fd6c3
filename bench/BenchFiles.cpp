// SPDX-License-Identifier: MIT
#include "BenchFiles.h"

#include "RecordWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString BenchFiles::folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString BenchFiles::tipFile(int tips)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("tips-%1.dat").arg(tips));
    if (!QFile::exists(path)) {
        RecordWriter writer(path);
        for (int i = 0; i < tips; ++i)
            writer.writeText(
                QStringLiteral("Porada numer %1: zażółć gęślą jaźń, i tak dalej.").arg(i));
        writer.close();
    }
    return path;
}
