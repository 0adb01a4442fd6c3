// SPDX-License-Identifier: MIT
#include "ExitSave.h"

#include "EditorSession.h"
#include "RuntimeErrorReport.h"
#include "SaveMessages.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// Read by exit() on whichever thread calls it.
std::atomic<EditorSession*> armed{nullptr};
std::atomic<std::thread::id> armedThread;
bool registered = false;

void saveAtExit()
{
    ExitSave::saveNow();
}

} // namespace

bool ExitSave::saveUnattended(EditorSession& session) noexcept
{
    try {
        const EditorSession::Unattended save = session.saveUnattended();
        if (save.notSaved)
            RuntimeErrorReport::print(*save.notSaved);
        return save.saved;
    } catch (...) {
        // Nothing may leave an exit hook, nor the other ways out.
        printWhyNotSaved();
    }
    return false;
}

void ExitSave::arm(EditorSession& session)
{
    disarm();
    armedThread = std::this_thread::get_id();
    armed = &session;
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
    EditorSession* session = armed.load();
    return session && saveUnattended(*session);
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
