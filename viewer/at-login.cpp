// SPDX-License-Identifier: MIT
// zevodu-at-login: ends with status 0 exactly when the viewer, started now, would show
// its box "Pokazuj Tomvir" ticked or greyed, so that the autostart entry starts the
// viewer at login only then. It reads the setting with the viewer's own code, from the
// folder it lives in, as the viewer does, and shows nothing.
#include "ProgramFolder.h"
#include "ShowAtStartSetting.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const std::optional<ShowAtStartSetting::Stored> stored =
            ShowAtStartSetting::read(ProgramFolder(ProgramFolder::running()));
        return stored && stored->state != 0 ? 0 : 1;
    } catch (...) {
        // The viewer would warn with its box empty, or end before showing it.
        return 1;
    }
}
