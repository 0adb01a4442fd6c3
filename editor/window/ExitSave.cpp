// SPDX-License-Identifier: MIT
#include "ExitSave.h"

#include "EditorEnd.h"
#include "RuntimeErrorReport.h"
#include "SaveMessages.h"
#include "TipFile.h"
#include "TipList.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

struct Armed {
    EditorEnd* end;
    TipFile* file;
    const TipList* tips;
};

// Read by exit() on whichever thread calls it.
std::atomic<Armed*> armed{nullptr};
Armed armedSave{};
std::atomic<std::thread::id> armedThread;
bool registered = false;

void saveAtExit()
{
    ExitSave::saveNow();
}

} // namespace

void ExitSave::arm(EditorEnd& end, TipFile& file, const TipList& tips)
{
    disarm();
    armedSave = {&end, &file, &tips};
    armedThread = std::this_thread::get_id();
    armed = &armedSave;
    // Registered once and late: exit() runs its hooks in reverse, so this one runs
    // before the library objects the save relies on, which exist by now, are gone.
    if (!registered)
        registered = std::atexit(saveAtExit) == 0;
}

void ExitSave::disarm()
{
    armed = nullptr;
}

bool ExitSave::saveNow()
{
    if (std::this_thread::get_id() != armedThread.load()) {
        if (armed.exchange(nullptr))
            RuntimeErrorReport::print(
                SaveMessages::leftUnsaved(SaveMessages::endedOffTheWindowThread(), std::nullopt));
        return false;
    }
    const Armed* save = armed.load();
    if (!save || !save->end->endUnattended())
        return false;
    try {
        const std::optional<QString> problem = save->file->saveUnattended(save->tips->texts());
        if (!problem) {
            save->end->unattendedSaveDone();
            return true;
        }
        RuntimeErrorReport::print(*problem);
    } catch (...) {
        // Nothing may leave an exit hook.
        printWhyNotSaved();
    }
    return false;
}

void ExitSave::printWhyNotSaved() noexcept
{
    try {
        RuntimeErrorReport::print(SaveMessages::leftUnsaved(
            SaveMessages::cause(RuntimeErrorReport::currentExceptionMessage()), std::nullopt));
    } catch (...) {
        try {
            RuntimeErrorReport::print(
                SaveMessages::leftUnsaved(SaveMessages::outOfMemory(), std::nullopt));
        } catch (...) {
        }
    }
}
