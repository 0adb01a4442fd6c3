// SPDX-License-Identifier: MIT
// The editor's start and save on large tip files, and the viewer's load of a small
// and a huge file, in process on the offscreen platform.
#include "BenchFiles.h"
#include "DataFileNames.h"
#include "ProgramFolder.h"
#include "RecordWriter.h"
#include "SeededRandom.h"
#include "ShownText.h"
#include "TipDeck.h"
#include "Tomvir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder holding the given file as zevodu.dat.
QString programFolderWith(const QString& tipFile)
{
    static QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("zevodu.dat");
    QFile::remove(target);
    QFile::copy(tipFile, target);
    return dir.path();
}

QString sampleFile()
{
    return QStringLiteral(ZEVODU_SAMPLE_TIPS);
}

void editorStartAndQuit(benchmark::State& state, const QString& tipFile)
{
    const QString folder = programFolderWith(tipFile);
    for (auto _ : state) {
        Tomvir window(folder);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
        window.close();
        benchmark::DoNotOptimize(window.tips().count());
    }
}

void editorSample(benchmark::State& state)
{
    editorStartAndQuit(state, sampleFile());
}

void editorTips(benchmark::State& state)
{
    editorStartAndQuit(state, BenchFiles::tipFile(static_cast<int>(state.range(0))));
}

void viewerLoad(benchmark::State& state)
{
    const ProgramFolder folder(
        programFolderWith(BenchFiles::tipFile(static_cast<int>(state.range(0)))));
    SeededRandom random;
    for (auto _ : state) {
        TipDeck deck(random, [] { return 0.0; });
        RecordReader tips = folder.reader(DataFileNames::tips);
        deck.load(tips, ShownText::limit);
        benchmark::DoNotOptimize(deck.tipCount());
    }
}

} // namespace

BENCHMARK(editorSample)->Unit(benchmark::kMillisecond);
BENCHMARK(editorTips)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(viewerLoad)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
