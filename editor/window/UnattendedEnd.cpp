// SPDX-License-Identifier: MIT
#include "UnattendedEnd.h"

#include "EditorSession.h"
#include "ExitSave.h"
#include "WindowDestroyWatch.h"

#include <QApplication>
#include <QSessionManager>

UnattendedEnd::UnattendedEnd(EditorSession& session, QWidget& window)
    : m_session(session)
    , m_window(window)
{
    // Direct: the manager is valid only while the request is being answered.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &UnattendedEnd::endSession,
            Qt::DirectConnection);
    m_previousLastWords = RuntimeErrorReport::setLastWords([this] { return keepAfterError(); });
}

UnattendedEnd::~UnattendedEnd()
{
    ExitSave::disarm();
    RuntimeErrorReport::setLastWords(std::move(m_previousLastWords));
}

void UnattendedEnd::watchShownWindow()
{
    m_destroyWatch = std::make_unique<WindowDestroyWatch>(m_window);
    connect(m_destroyWatch.get(), &WindowDestroyWatch::windowDestroyed, this, &UnattendedEnd::end,
            Qt::QueuedConnection);
    ExitSave::arm(m_session);
}

void UnattendedEnd::end()
{
    ExitSave::saveUnattended(m_session);
    // Every running event loop ends, a dialog's too: its exec() returns with no answer,
    // which each caller takes as Cancel, and an exec() started after this returns at once.
    QCoreApplication::exit(m_session.end().exitStatus());
}

void UnattendedEnd::endSession(QSessionManager&)
{
    // The manager is neither asked for the user nor told to cancel: the list is saved as
    // it stands and the shutdown goes on. The program ends with that save, because the
    // window saves only once; a checkpoint, or a logout that another program cancels,
    // therefore closes the editor too.
    end();
}

QString UnattendedEnd::keepAfterError()
{
    // The file is left as it is: a list that met an error is not saved there.
    return m_session.keepAfterError();
}
