#include "LoadNotingDialogs.h"
#include "ProgramFolder.h"
#include "RunTimeErrorReport.h"
#include "TerminationSignals.h"
#include "Tomvir.h"
#include "UnattendedEnd.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zavuvar"));
    RunTimeErrorReport::setHandler([](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("zavuvar"),
                        QStringLiteral("Błąd wykonania:\n%1").arg(message));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        RunTimeErrorReport::printAndExit(message);
    });

    // Caught from here on; each waits in its pipe until an event loop runs.
    TerminationSignals endSignals;
    auto dialogs = std::make_unique<LoadNotingDialogs>();
    const LoadNotingDialogs& startReport = *dialogs;
    Tomvir window(ProgramFolder::path(), std::move(dialogs));
    UnattendedEnd end(window, startReport);
    QObject::connect(&endSignals, &TerminationSignals::received, &end, &UnattendedEnd::end);

    window.Form_Load();
    // A signal may come while the start's message is up.
    if (end.hasEnded())
        return end.exitStatus();
    window.show();
    end.watchShownWindow();
    return QApplication::exec();
}
