// SPDX-License-Identifier: MIT
#include "ExitSave.h"

#include "TipList.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<TipList*> armedTips{nullptr};
std::thread::id armedThread;
bool registered = false;

void saveAtExit()
{
    ExitSave::saveNow();
}

void printProblem(const QString& text)
{
    const QString line = QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

} // namespace

void ExitSave::arm(TipList& tips)
{
    armedThread = std::this_thread::get_id();
    armedTips = &tips;
    // Registered once and late: exit() runs its hooks in reverse, so this one runs
    // before the library objects the save relies on, which exist by now, are gone.
    if (!registered)
        registered = std::atexit(saveAtExit) == 0;
}

void ExitSave::disarm()
{
    armedTips = nullptr;
}

bool ExitSave::isArmed()
{
    return armedTips != nullptr;
}

bool ExitSave::saveNow()
{
    if (std::this_thread::get_id() != armedThread) {
        if (armedTips.exchange(nullptr))
            printProblem(QStringLiteral("Nie zapisano porad: program kończył pracę poza wątkiem "
                                        "okna. Plik pozostał bez zmian."));
        return false;
    }
    TipList* tips = armedTips.exchange(nullptr);
    if (!tips)
        return false;
    try {
        // As every way out where nobody can be asked: never over a file not read in
        // full at start or changed since by someone else.
        const std::optional<QString> problem = tips->saveWithoutAsking();
        if (!problem)
            return true;
        printProblem(*problem);
    } catch (...) {
        // Nothing may leave an exit hook.
        printProblem(QStringLiteral("Nie zapisano porad: brak pamięci. Plik pozostał bez zmian."));
    }
    return false;
}
