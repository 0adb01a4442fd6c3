// SPDX-License-Identifier: MIT
#include "WindowDestroyWatch.h"

#include <QCoreApplication>
#include <QWidget>
#include <xcb/xproto.h>

WindowDestroyWatch::WindowDestroyWatch(const QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent; a sent one counts the same.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt replacing its own window has already forgotten the old id, so only a window
    // destroyed from outside matches.
    const WId current = m_window.internalWinId();
    if (current != 0 && destroy->window == current)
        emit windowDestroyed();
    return false;
}
