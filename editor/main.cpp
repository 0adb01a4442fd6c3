// SPDX-License-Identifier: MIT
#include "Application.h"
#include "ProgramFolder.h"
#include "TerminationSignals.h"
#include "Tomvir.h"
#include "UnattendedEnd.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application::setUp(QStringLiteral("zavuvar"), QStringLiteral(ZEVODU_DESKTOP_ID),
                       QStringLiteral(ZEVODU_VERSION));

    // Caught from here on; each waits in its pipe until an event loop runs.
    TerminationSignals endSignals;
    Tomvir window(ProgramFolder::running());
    UnattendedEnd end(window);
    QObject::connect(&endSignals, &TerminationSignals::received, &end, &UnattendedEnd::end);

    window.Form_Load();
    // A signal may come while the start's message is up.
    if (end.hasEnded())
        return end.exitStatus();
    window.show();
    end.watchShownWindow();
    return QApplication::exec();
}
