// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into received() in the event loop: the handler only
// writes the signal's number to a pipe. A signal the program was started with ignored
// (nohup, a background job of a script) stays ignored. One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // SIGTERM, SIGHUP and SIGINT.
    static const std::array<int, 3> handled;

    // Catches the signals from now on; when no pipe can be made, leaves them as they are.
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back what the signals did before.
    ~TerminationSignals() override;

signals:
    // Emitted once for each signal caught, in the order they came.
    void received(int signalNumber);

private slots:
    void readPipe();

private:
    std::array<struct sigaction, 3> m_previous{};
    std::array<bool, 3> m_caught{};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
