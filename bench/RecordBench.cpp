// SPDX-License-Identifier: MIT
// Reader and writer throughput against the plainest loops over the same bytes.
#include "BenchFiles.h"
#include "RecordReader.h"
#include "RecordWriter.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

void setBytes(benchmark::State& state, const QString& path)
{
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void readRecords(benchmark::State& state)
{
    const QString path = BenchFiles::tipFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RecordReader reader(path);
        qsizetype fields = 0;
        while (!reader.atEnd()) {
            benchmark::DoNotOptimize(reader.readField());
            ++fields;
        }
        benchmark::DoNotOptimize(fields);
    }
    setBytes(state, path);
}

// The naive floor: a std::getline loop over the same file, doing onLine with each line.
template <class OnLine> void readLines(benchmark::State& state, OnLine onLine)
{
    const QString path = BenchFiles::tipFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::string line;
        qsizetype lines = 0;
        while (std::getline(in, line)) {
            onLine(line);
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    setBytes(state, path);
}

void readLinesWithGetline(benchmark::State& state)
{
    readLines(state, [](const std::string& line) { benchmark::DoNotOptimize(line); });
}

// Context, not the goal's floor: the same loop making one QString of each line, as
// any reader that hands out its texts must (Latin-1, so no code page work).
void readLinesWithGetlineIntoQStrings(benchmark::State& state)
{
    readLines(state, [](const std::string& line) {
        benchmark::DoNotOptimize(QString::fromLatin1(line.data(), qsizetype(line.size())));
    });
}

QStringList tips(int count)
{
    QStringList list;
    RecordReader reader(BenchFiles::tipFile(count));
    while (!reader.atEnd())
        list << reader.readField().text();
    return list;
}

void writeRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QStringList list = tips(count);
    const QString out = QDir(BenchFiles::folder()).filePath("written.dat");
    for (auto _ : state) {
        RecordWriter writer(out);
        for (const QString& tip : list)
            writer.writeText(tip);
        writer.close();
    }
    setBytes(state, BenchFiles::tipFile(count));
}

// The naive floor: the same texts, already encoded, written with quotes and CR LF.
void writeLinesWithOfstream(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> lines;
    for (const QString& tip : tips(count))
        lines.push_back(tip.toLatin1().toStdString());
    const std::string out = QDir(BenchFiles::folder()).filePath("plain.dat").toStdString();
    for (auto _ : state) {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            file << '"' << line << "\"\r\n";
        file.close();
    }
    setBytes(state, BenchFiles::tipFile(count));
}

} // namespace

BENCHMARK(readRecords)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(readLinesWithGetline)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readLinesWithGetlineIntoQStrings)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(writeRecords)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(writeLinesWithOfstream)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
