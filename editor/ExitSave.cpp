// SPDX-License-Identifier: MIT
#include "ExitSave.h"

#include "RuntimeErrorReport.h"

#include "TipList.h"

#include <atomic>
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
            RuntimeErrorReport::print(
                QStringLiteral("Nie zapisano porad: program kończył pracę poza wątkiem "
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
        RuntimeErrorReport::print(*problem);
    } catch (...) {
        // Nothing may leave an exit hook.
        RuntimeErrorReport::print(
            QStringLiteral("Nie zapisano porad: brak pamięci. Plik pozostał bez zmian."));
    }
    return false;
}
