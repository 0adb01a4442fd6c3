// SPDX-License-Identifier: MIT
// One read of a tip file into a list, as the editor loads it, and one write of that list
// to another file, as the editor saves it: each in a function of its own, for callgrind
// to count (bench/record-instructions.sh). Beside them the floor of any reader that
// hands out its texts: a string of each tip's length made and appended to a list.
#include "RecordReader.h"
#include "RecordWriter.h"
#include "RuntimeError.h"

#include <QStringList>
#include <cstdio>

namespace {

[[gnu::noinline]] QStringList readAllTips(const QString& path)
{
    QStringList tips;
    RecordReader reader(path);
    while (!reader.atEnd())
        tips.append(reader.readField().text());
    return tips;
}

[[gnu::noinline]] void writeAllTips(const QString& path, const QStringList& tips)
{
    RecordWriter writer(path);
    for (const QString& tip : tips)
        writer.writeText(tip);
    writer.close();
}

[[gnu::noinline]] QStringList stringsAlone(const QStringList& tips)
{
    QStringList strings;
    for (const QString& tip : tips)
        strings.append(QString(tip.size(), Qt::Uninitialized));
    return strings;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: record_instructions TIPS.dat OUTPUT.dat\n", stderr);
        return 2;
    }
    try {
        const QStringList tips = readAllTips(QString::fromLocal8Bit(argv[1]));
        writeAllTips(QString::fromLocal8Bit(argv[2]), tips);
        if (stringsAlone(tips).size() != tips.size())
            return 1;
        std::printf("%lld tips\n", static_cast<long long>(tips.size()));
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "record_instructions: %s\n", error.what());
        return 1;
    }
    return 0;
}
