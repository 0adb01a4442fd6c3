// SPDX-License-Identifier: MIT
#include "EditorProgram.h"

#include "EditorSession.h"
#include "TerminationSignals.h"
#include "Tomvir.h"
#include "UnattendedEnd.h"

#include <QApplication>

int EditorProgram::run(const FolderPath& programFolder)
{
    // Caught from here on; each waits in its pipe until an event loop runs.
    TerminationSignals endSignals;
    EditorSession session(programFolder);
    Tomvir window(session);
    UnattendedEnd end(session, window);
    QObject::connect(&endSignals, &TerminationSignals::received, &end, &UnattendedEnd::end);

    window.Form_Load();
    // A signal may come while the start's message is up.
    if (session.end().hasEnded())
        return session.end().exitStatus();
    window.show();
    end.watchShownWindow();
    const int status = QApplication::exec();
    session.leaveListToTheExit();
    return status;
}
