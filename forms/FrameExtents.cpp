// SPDX-License-Identifier: MIT
#include "FrameExtents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The answer is one round trip to the window manager away; one that does not answer
// soon must not hold up the start.
constexpr int patienceMs = 50;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &free);
}

struct Atoms {
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestExtents = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection)
{
    const auto ask = [connection](const char* name) {
        return xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t cookies[] = {ask("_NET_SUPPORTED"),
                                                ask("_NET_REQUEST_FRAME_EXTENTS"),
                                                ask("_NET_FRAME_EXTENTS")};
    xcb_atom_t atoms[3] = {};
    for (int i = 0; i < 3; ++i) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return {atoms[0], atoms[1], atoms[2]};
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Window managers list the requests they answer on the root window.
bool answersRequest(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms)
{
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(listed, listed + count, atoms.requestExtents) != listed + count;
}

void sendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                 const Atoms& atoms)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.requestExtents;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window,
                                    const Atoms& atoms)
{
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atoms.extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || reply->value_len != 4)
        return std::nullopt;
    // Left, right, top, bottom, in that order.
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

// The window manager counts screen pixels; Qt may draw each of the window's pixels with
// more than one.
QMargins inWindowPixels(const QMargins& screenPixels, qreal ratio)
{
    const auto scaled = [ratio](int value) { return int(std::lround(value / ratio)); };
    return {scaled(screenPixels.left()), scaled(screenPixels.top()), scaled(screenPixels.right()),
            scaled(screenPixels.bottom())};
}

} // namespace

std::optional<QMargins> FrameExtents::beforeShown(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer the interface with no connection behind it.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || window.isVisible())
        return std::nullopt;
    // The window exists for the window manager only once Qt has made it, with the
    // type and decorations the frame depends on.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms atoms = internAtoms(connection);
    const xcb_window_t root = rootOf(connection, id);
    if (atoms.supported == XCB_ATOM_NONE || atoms.requestExtents == XCB_ATOM_NONE ||
        atoms.extents == XCB_ATOM_NONE || root == XCB_WINDOW_NONE ||
        !answersRequest(connection, root, atoms))
        return std::nullopt;
    sendRequest(connection, root, id, atoms);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (const auto extents = readExtents(connection, id, atoms))
            return inWindowPixels(*extents, window.devicePixelRatioF());
        if (waited.elapsed() >= patienceMs)
            return std::nullopt;
        QThread::usleep(500);
    }
}
