// SPDX-License-Identifier: MIT
#include "BenchFiles.h"

#include "RecordWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString BenchFiles::folder()
{
    // Made on the first call and kept for the rest of the run, so every benchmark's files share
    // one folder and a file written by one benchmark is reused by the next.
    static QTemporaryDir dir;
    return dir.path();
}

namespace {

QString tip(int i)
{
    return QStringLiteral("Porada numer %1: zażółć gęślą jaźń, i tak dalej.").arg(i);
}

} // namespace

QString BenchFiles::textFile(int tips, bool fortunes)
{
    // The count is in the name, so each size and kind is written once: textFile(1000) gives
    // "lines-1000.txt", and textFile(1000, true) gives "fortunes-1000".
    const QString path = QDir(folder()).filePath(
        QString::fromLatin1(fortunes ? "fortunes-%1" : "lines-%1.txt").arg(tips));
    if (!QFile::exists(path)) {
        QByteArray text;
        for (int i = 0; i < tips; ++i) {
            QString entry = tip(i);
            if (fortunes)
                entry.replace(QStringLiteral(": "), QStringLiteral(":\n")) += QStringLiteral("\n%");
            text += entry.toUtf8() + '\n';
        }
        QFile file(path);
        // A short write counts as a failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("Cannot write %s", qPrintable(path));
    }
    return path;
}

QString BenchFiles::tipFile(int tips)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("tips-%1.dat").arg(tips));
    if (!QFile::exists(path)) {
        RecordWriter writer(path);
        for (int i = 0; i < tips; ++i)
            writer.writeText(tip(i));
        writer.close();
    }
    return path;
}
