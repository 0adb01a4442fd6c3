// SPDX-License-Identifier: MIT
#pragma once

#include "RuntimeErrorReport.h"

#include <QObject>
#include <memory>

class EditorSession;
class QSessionManager;
class QWidget;
class WindowDestroyWatch;

// The ways out of the editor where nobody can be asked: a signal, the end of the
// desktop session, the window destroyed from outside, the display gone, a run-time
// error. Each goes through the session's end (EditorEnd): the list is saved, or kept
// beside the file, once, and the program ends.
class UnattendedEnd : public QObject {
    Q_OBJECT

public:
    // Takes the session's end from now on. A run-time error reported from now on keeps
    // a list not yet saved in a recovery file, whose path the report's text then names,
    // and ends the program as before, without the exit hook's save.
    // The session and its window must outlive this.
    UnattendedEnd(EditorSession& session, QWidget& window);
    ~UnattendedEnd() override;

    // Once the window is shown: ends the program when the window is destroyed from
    // outside, and saves the plain list if the program is ended by exit() (a lost
    // display) before the window is closed.
    void watchShownWindow();

public slots:
    // Saves unattended where the list is still to be saved, and ends every event loop
    // with the end's exit status, so that an open dialog closes as cancelled.
    void end();

private slots:
    void endSession(QSessionManager& manager);

private:
    // What the run-time error report adds: where the list not yet saved was kept, or
    // why it could not be; nothing when the list was saved or given up before.
    QString keepAfterError();

    EditorSession& m_session;
    QWidget& m_window;
    std::unique_ptr<WindowDestroyWatch> m_destroyWatch;
    RuntimeErrorReport::LastWords m_previousLastWords;
};
