// SPDX-License-Identifier: MIT
// Writes the sample tip file from a UTF-8 text of one tip per line, through the
// same writer the editor uses, so the sample has the exact bytes of a saved list.
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: makesample TIPS.txt OUTPUT.dat\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makesample: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        RecordWriter writer(QString::fromLocal8Bit(argv[2]));
        QTextStream in(&source);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (!line.isEmpty())
                writer.writeText(line);
        }
        writer.close();
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "makesample: %s\n", error.what());
        return 1;
    }
    return 0;
}
