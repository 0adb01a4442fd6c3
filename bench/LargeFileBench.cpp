// SPDX-License-Identifier: MIT
// The editor's start and save on large tip files, the viewer's load of a small and a
// huge file, finding in the editor's list of a million tips (the time from a key
// typed into the find field to the list showing what it found: the count set, the list
// laid out and painted), the step that takes the viewer's hundred to the end of such a
// list, and counting the tips an import brings that the list holds already, in process
// on the offscreen platform.
#include "BenchFiles.h"
#include "DataFileNames.h"
#include "EditorDialogs.h"
#include "EditorSession.h"
#include "ProgramFolder.h"
#include "RecordWriter.h"
#include "RepeatedTips.h"
#include "SeededRandom.h"
#include "ShownText.h"
#include "TipDeck.h"
#include "Tomvir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

namespace {

// A program folder holding the given file as zevodu.dat.
QString programFolderWith(const QString& tipFile)
{
    static QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(DataFileNames::tips);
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
        EditorSession session(folder);
        Tomvir window(session);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
        window.close();
        benchmark::DoNotOptimize(session.tips().count());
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

// The editor's start alone on that many tips, to set the import of as many against.
void editorLoad(benchmark::State& state)
{
    const QString folder = programFolderWith(BenchFiles::tipFile(int(state.range(0))));
    for (auto _ : state) {
        auto session = std::make_unique<EditorSession>(folder);
        auto window = std::make_unique<Tomvir>(*session);
        window->Form_Load();
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(session->tips().count());
        state.PauseTiming();
        window.reset();
        session.reset();
        state.ResumeTiming();
    }
}

// Names the file to import, and stops at any problem: the figure would be of nothing.
class ImportDialogs : public EditorDialogs {
public:
    explicit ImportDialogs(QString path)
        : m_path(std::move(path))
    {}
    std::optional<QString> askImportFile(QWidget*) override { return m_path; }
    void showProblem(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    RepeatedChoice askAboutRepeated(QWidget*, const QString&) override
    {
        return RepeatedChoice::LeaveOut;
    }

private:
    QString m_path;
};

// Ctrl+I on a window that holds the tip file, to the list having shown the tips brought
// in; then, for undoImport, the undo and the redo of that import.
void import(benchmark::State& state, const QString& held, const QString& file, bool undoToo)
{
    const QString folder = programFolderWith(held);
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<EditorSession>(folder);
        auto window = std::make_unique<Tomvir>(*session, std::make_unique<ImportDialogs>(file));
        window->Form_Load();
        window->show();
        QApplication::processEvents();
        auto* list = window->findChild<QListView*>(QStringLiteral("List1"));
        QAction* importAction = nullptr;
        for (QAction* action : list->actions()) {
            if (action->text() == QStringLiteral("Importuj…"))
                importAction = action;
        }
        if (!importAction)
            qFatal("The editor's list has no action \"Importuj…\".");
        const int before = session->tips().count();
        if (undoToo) {
            importAction->trigger();
            QApplication::processEvents();
        }
        state.ResumeTiming();
        if (undoToo) {
            session->edits().stack().undo();
            QApplication::processEvents();
            list->viewport()->repaint();
            session->edits().stack().redo();
        } else {
            importAction->trigger();
        }
        QApplication::processEvents();
        list->viewport()->repaint();
        state.PauseTiming();
        imported = session->tips().count() - before;
        window.reset();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["tips"] = imported;
}

void importLines(benchmark::State& state)
{
    import(state, sampleFile(), BenchFiles::textFile(int(state.range(0))), false);
}

void importFortunes(benchmark::State& state)
{
    import(state, sampleFile(), BenchFiles::textFile(int(state.range(0)), true), false);
}

void undoImport(benchmark::State& state)
{
    import(state, sampleFile(), BenchFiles::textFile(int(state.range(0))), true);
}

// Ctrl+I of a file of N lines into a window holding the same N tips: every tip is
// counted as held already and left out, on the one question.
void importRepeated(benchmark::State& state)
{
    const int tips = int(state.range(0));
    import(state, BenchFiles::tipFile(tips), BenchFiles::textFile(tips), false);
}

// The tips an import brings that the list holds already, counted: a list of N and M
// tips brought, the first M of the list's own (all held) or M others (none held).
void repeatedTips(benchmark::State& state)
{
    const auto tips = [](int count, int from) {
        QStringList texts;
        texts.reserve(count);
        for (int i = from; i < from + count; ++i)
            texts << QStringLiteral("Porada numer %1: zażółć gęślą jaźń, póki czas").arg(i);
        return texts;
    };
    const int listed = int(state.range(0));
    const int brought = int(state.range(1));
    const QStringList list = tips(listed, 0);
    const QStringList incoming = tips(brought, state.range(2) ? 0 : listed);
    qsizetype held = 0;
    for (auto _ : state) {
        const RepeatedTips repeated(list, incoming);
        held = repeated.count();
        benchmark::DoNotOptimize(repeated.others().size());
    }
    state.counters["held"] = double(held);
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

constexpr int tipsToFindIn = 1000000;

// A key pressed and let go, as the keyboard gives it.
void press(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

// An editor window on a million tips: loading it takes seconds, so each kind is made once
// and kept for every benchmark that measures something in it.
struct MillionTips {
    MillionTips()
    {
        QFile::copy(BenchFiles::tipFile(tipsToFindIn),
                    QDir(folder.path()).filePath(DataFileNames::tips));
        session = std::make_unique<EditorSession>(folder.path());
        window = std::make_unique<Tomvir>(*session);
        window->Form_Load();
        window->show();
        QApplication::processEvents();
        list = window->findChild<QListView*>(QStringLiteral("List1"));
        if (!list)
            qFatal("The editor window has no list named List1.");
    }
    // The action of the list's context menu with that text.
    QAction* action(const QString& text) const
    {
        for (QAction* candidate : list->actions()) {
            if (candidate->text() == text)
                return candidate;
        }
        qFatal("The editor's list has no action \"%s\".", qPrintable(text));
    }
    // Takes the action, then waits until the list has shown what it did.
    void take(QAction* action)
    {
        action->trigger();
        QApplication::processEvents();
        list->viewport()->repaint();
    }

    QTemporaryDir folder;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<Tomvir> window;
    QListView* list = nullptr;
};

// The window with its find field open: what is measured is finding in it.
struct Editor : MillionTips {
    Editor()
    {
        take(action(QStringLiteral("Znajdź…")));
        field = window->findChild<QLineEdit*>(QStringLiteral("FindField"));
        if (!field)
            qFatal("The editor window has no find field named FindField.");
    }
    // Types the key and waits until the list has shown the result.
    void type(QChar key) { typeKey(Qt::Key_unknown, QString(key)); }
    void typeKey(int key, const QString& text = QString())
    {
        press(field, key, text);
        QApplication::processEvents();
        list->viewport()->repaint();
    }

    QLineEdit* field = nullptr;
};

// Made by the first benchmark that needs it, gone before the application is.
std::unique_ptr<Editor> shared;
std::unique_ptr<MillionTips> sharedList;

// Ctrl+R on a million tips, from the key to the list having shown its new top and the
// line under it; range 1 times its undo instead ("Cofnij"), the step taken untimed.
void viewersTipsToEnd(benchmark::State& state)
{
    if (!sharedList)
        sharedList = std::make_unique<MillionTips>();
    MillionTips& w = *sharedList;
    QAction* const step = w.action(QStringLiteral("Przenieś pierwsze 100 na koniec"));
    QAction* const undo = w.action(QStringLiteral("Cofnij"));
    const bool undoing = state.range(0) == 1;
    for (auto _ : state) {
        if (undoing) {
            state.PauseTiming();
            w.take(step);
            state.ResumeTiming();
            w.take(undo);
        } else {
            w.take(step);
            state.PauseTiming();
            w.take(undo);
            state.ResumeTiming();
        }
    }
    state.counters["tips"] = w.session->tips().count();
}

Editor& editor()
{
    if (!shared)
        shared = std::make_unique<Editor>();
    return *shared;
}

// The k-th key of the text, the ones before it typed already.
void keyTyped(benchmark::State& state, const QString& text)
{
    Editor& e = editor();
    const int key = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        e.field->setText(text.left(key - 1));
        QApplication::processEvents();
        state.ResumeTiming();
        e.type(text.at(key - 1));
    }
    state.counters["found"] = e.list->model()->rowCount();
}

// The first key after the list changed, when every tip's folded text is made anew.
void firstKeyAfterAChange(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        state.PauseTiming();
        e.field->setText(QString());
        e.session->edits().add(QStringLiteral("nowa porada"));
        e.session->edits().stack().undo();
        QApplication::processEvents();
        state.ResumeTiming();
        e.type(u'g');
    }
    state.counters["found"] = e.list->model()->rowCount();
}

void everyTip(benchmark::State& state)
{
    keyTyped(state, QStringLiteral("gesla"));
}

void fewTips(benchmark::State& state)
{
    keyTyped(state, QStringLiteral("numer 12345:"));
}

void noTip(benchmark::State& state)
{
    keyTyped(state, QStringLiteral("xyz"));
}

// Found in tips spread over the whole list, as a real list's first keys are: "7" in
// 468,559 tips in 66,430 stretches apart, "77" in 45,739.
void scatteredTips(benchmark::State& state)
{
    keyTyped(state, QStringLiteral("77"));
}

// Backspace from those spread tips back to every tip.
void keyTakenBack(benchmark::State& state)
{
    Editor& e = editor();
    for (auto _ : state) {
        state.PauseTiming();
        e.field->setText(QStringLiteral("7"));
        QApplication::processEvents();
        state.ResumeTiming();
        e.typeKey(Qt::Key_Backspace);
    }
    state.counters["found"] = e.list->model()->rowCount();
}

} // namespace

BENCHMARK(editorSample)->Unit(benchmark::kMillisecond);
BENCHMARK(editorTips)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(editorLoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(importLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(importFortunes)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(undoImport)->Arg(150000)->Unit(benchmark::kMillisecond);
BENCHMARK(importRepeated)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(repeatedTips)
    ->Args({1000000, 1000000, 1})
    ->Args({1000000, 1000, 0})
    ->Args({100000, 100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(viewersTipsToEnd)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(viewerLoad)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(everyTip)->DenseRange(1, 5)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(fewTips)->DenseRange(1, 12)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(noTip)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(scatteredTips)->DenseRange(1, 2)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(keyTakenBack)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(firstKeyAfterAChange)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    sharedList.reset();
    return 0;
}
