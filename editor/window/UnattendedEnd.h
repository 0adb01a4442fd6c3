// SPDX-License-Identifier: MIT
#pragma once

#include "RuntimeErrorReport.h"

#include <QObject>
#include <memory>

class QSessionManager;
class Tomvir;
class WindowDestroyWatch;

// The ways out of the editor where nobody can be asked: a signal, the end of the
// desktop session, the window destroyed from outside, the display gone. Each saves the
// list once, as closing the window would, and ends the program.
class UnattendedEnd : public QObject {
    Q_OBJECT

public:
    // Takes the session's end from now on. A run-time error reported from now on ends
    // the program as before, without the exit hook's save.
    explicit UnattendedEnd(Tomvir& window);
    ~UnattendedEnd() override;

    // Once the window is shown: ends the program when the window is destroyed from
    // outside, and saves the plain list if the program is ended by exit() (a lost
    // display) before the window is closed.
    void watchShownWindow();

    bool hasEnded() const { return m_ended; }
    // 0 when the list was saved or the window had been closed already; 1 when the save
    // failed or was refused.
    int exitStatus() const { return m_exitStatus; }

public slots:
    // Saves unattended and ends every event loop with exitStatus(), so that an open
    // dialog closes as cancelled. Only the first call does anything.
    void end();

protected:
    // Notes the window closed by the user: nothing is left to save then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void endSession(QSessionManager& manager);

private:
    Tomvir& m_window;
    std::unique_ptr<WindowDestroyWatch> m_destroyWatch;
    RuntimeErrorReport::Handler m_previousReport;
    bool m_windowClosed = false;
    bool m_ended = false;
    int m_exitStatus = 0;
};
