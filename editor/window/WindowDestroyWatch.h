// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Tells when another program destroys a window's X11 window (xdotool windowclose does
// so). Qt itself sees only that the window is no longer exposed, as when it is
// minimised, and carries on with no window at all.
class WindowDestroyWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Watches the top-level widget's native window, whatever it is at the time.
    explicit WindowDestroyWatch(const QWidget& window, QObject* parent = nullptr);
    ~WindowDestroyWatch() override;

    // Lets every event through; notes the watched window's DestroyNotify.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Emitted from inside the platform's event handling: connect it queued.
    void windowDestroyed();

private:
    const QWidget& m_window;
};
