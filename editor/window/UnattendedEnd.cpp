// SPDX-License-Identifier: MIT
#include "UnattendedEnd.h"

#include "RuntimeErrorReport.h"

#include "ExitSave.h"
#include "Tomvir.h"
#include "WindowDestroyWatch.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

UnattendedEnd::UnattendedEnd(Tomvir& window)
    : m_window(window)
{
    // Direct: the manager is valid only while the request is being answered.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &UnattendedEnd::endSession,
            Qt::DirectConnection);
    m_window.installEventFilter(this);
    // The report ends the program with exit(); a list that met an error is not saved.
    m_previousReport = RuntimeErrorReport::setHandler([this](const QString& message) {
        ExitSave::disarm();
        if (m_previousReport)
            m_previousReport(message);
        else
            RuntimeErrorReport::printAndExit(message);
    });
}

UnattendedEnd::~UnattendedEnd()
{
    ExitSave::disarm();
    RuntimeErrorReport::setHandler(std::move(m_previousReport));
}

void UnattendedEnd::watchShownWindow()
{
    m_destroyWatch = std::make_unique<WindowDestroyWatch>(m_window);
    connect(m_destroyWatch.get(), &WindowDestroyWatch::windowDestroyed, this, &UnattendedEnd::end,
            Qt::QueuedConnection);
    if (!m_ended && !m_windowClosed)
        ExitSave::arm(m_window.file(), m_window.tips());
}

void UnattendedEnd::end()
{
    if (m_ended)
        return;
    m_ended = true;
    ExitSave::disarm();
    bool saved = m_windowClosed;
    if (!saved) {
        try {
            saved = m_window.saveUnattended();
        } catch (...) {
            ExitSave::printWhyNotSaved();
        }
    }
    m_exitStatus = saved ? 0 : 1;
    // Every running event loop ends, a dialog's too: its exec() returns with no answer,
    // which each caller takes as Cancel, and an exec() started after this returns at once.
    QCoreApplication::exit(m_exitStatus);
}

void UnattendedEnd::endSession(QSessionManager&)
{
    // The manager is neither asked for the user nor told to cancel: the list is saved as
    // it stands and the shutdown goes on. The program ends with that save, because the
    // window saves only once; a checkpoint, or a logout that another program cancels,
    // therefore closes the editor too.
    end();
}

bool UnattendedEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The window hides only when its close was accepted, after its own save or the
    // user's choice not to save; a minimised window stays visible.
    if (watched == &m_window && event->type() == QEvent::Hide && !m_window.isVisible()) {
        m_windowClosed = true;
        ExitSave::disarm();
    }
    return QObject::eventFilter(watched, event);
}
