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
#include <dlfcn.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The answer is one round trip to the window manager away; one that does not answer
// soon must not hold up the start.
constexpr int patienceMs = 50;

// The calls used, from the libxcb that Qt's X11 platform plugin has loaded: linked into
// the programs, libxcb would come before Qt in every symbol look-up at start.
struct Xcb {
    decltype(&xcb_parse_display) parseDisplay;
    decltype(&xcb_get_setup) getSetup;
    decltype(&xcb_setup_roots_iterator) rootsIterator;
    decltype(&xcb_screen_next) screenNext;
    decltype(&xcb_intern_atom) internAtom;
    decltype(&xcb_intern_atom_reply) internAtomReply;
    decltype(&xcb_get_property) getProperty;
    decltype(&xcb_get_property_reply) getPropertyReply;
    decltype(&xcb_get_property_value) propertyValue;
    decltype(&xcb_get_property_value_length) propertyValueLength;
    decltype(&xcb_send_event) sendEvent;
    decltype(&xcb_flush) flush;

    static std::optional<Xcb> loaded()
    {
        void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return std::nullopt;
        Xcb xcb{};
        const bool found =
            take(library, "xcb_parse_display", xcb.parseDisplay) &&
            take(library, "xcb_get_setup", xcb.getSetup) &&
            take(library, "xcb_setup_roots_iterator", xcb.rootsIterator) &&
            take(library, "xcb_screen_next", xcb.screenNext) &&
            take(library, "xcb_intern_atom", xcb.internAtom) &&
            take(library, "xcb_intern_atom_reply", xcb.internAtomReply) &&
            take(library, "xcb_get_property", xcb.getProperty) &&
            take(library, "xcb_get_property_reply", xcb.getPropertyReply) &&
            take(library, "xcb_get_property_value", xcb.propertyValue) &&
            take(library, "xcb_get_property_value_length", xcb.propertyValueLength) &&
            take(library, "xcb_send_event", xcb.sendEvent) && take(library, "xcb_flush", xcb.flush);
        // Qt's plugin holds the library for as long as the program runs.
        dlclose(library);
        return found ? std::optional<Xcb>(xcb) : std::nullopt;
    }

private:
    template <typename Function>
    static bool take(void* library, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &free);
}

struct Atoms {
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestExtents = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;

    bool known() const
    {
        return supported != XCB_ATOM_NONE && requestExtents != XCB_ATOM_NONE &&
               extents != XCB_ATOM_NONE;
    }
};

// One conversation with the X server about a window's frame.
class Conversation {
public:
    Conversation(const Xcb& xcb, xcb_connection_t* connection)
        : m_xcb(xcb)
        , m_connection(connection)
    {}

    // Atoms that do not exist yet were never used by a window manager.
    Atoms internAtoms() const
    {
        const auto ask = [this](const char* name) {
            return m_xcb.internAtom(m_connection, 1, static_cast<uint16_t>(strlen(name)), name);
        };
        const xcb_intern_atom_cookie_t cookies[] = {
            ask("_NET_SUPPORTED"), ask("_NET_REQUEST_FRAME_EXTENTS"), ask("_NET_FRAME_EXTENTS")};
        xcb_atom_t atoms[3] = {};
        for (int i = 0; i < 3; ++i) {
            const auto reply = owned(m_xcb.internAtomReply(m_connection, cookies[i], nullptr));
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return {atoms[0], atoms[1], atoms[2]};
    }

    // The root of the display's default screen, where Qt puts its windows.
    xcb_window_t root() const
    {
        char* host = nullptr;
        int display = 0;
        int screen = 0;
        const bool parsed = m_xcb.parseDisplay(nullptr, &host, &display, &screen) != 0;
        free(host);
        if (!parsed)
            return XCB_WINDOW_NONE;
        xcb_screen_iterator_t roots = m_xcb.rootsIterator(m_xcb.getSetup(m_connection));
        for (; roots.rem > 0 && screen > 0; --screen)
            m_xcb.screenNext(&roots);
        return roots.rem > 0 ? roots.data->root : xcb_window_t(XCB_WINDOW_NONE);
    }

    // Window managers list the requests they answer on the root window.
    bool answersRequest(xcb_window_t root, const Atoms& atoms) const
    {
        const auto reply = property(root, atoms.supported, XCB_ATOM_ATOM, 4096);
        if (!reply || reply->format != 32)
            return false;
        const auto* listed = static_cast<const xcb_atom_t*>(m_xcb.propertyValue(reply.get()));
        const int count = m_xcb.propertyValueLength(reply.get()) / 4;
        return std::find(listed, listed + count, atoms.requestExtents) != listed + count;
    }

    void sendRequest(xcb_window_t root, xcb_window_t window, const Atoms& atoms) const
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atoms.requestExtents;
        m_xcb.sendEvent(m_connection, 0, root,
                        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                        reinterpret_cast<const char*>(&message));
        m_xcb.flush(m_connection);
    }

    std::optional<QMargins> extents(xcb_window_t window, const Atoms& atoms) const
    {
        const auto reply = property(window, atoms.extents, XCB_ATOM_CARDINAL, 4);
        if (!reply || reply->format != 32 || reply->value_len != 4)
            return std::nullopt;
        // Left, right, top, bottom, in that order.
        const auto* sides = static_cast<const uint32_t*>(m_xcb.propertyValue(reply.get()));
        return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }

private:
    ReplyPtr<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name,
                                                xcb_atom_t type, uint32_t longs) const
    {
        return owned(m_xcb.getPropertyReply(
            m_connection, m_xcb.getProperty(m_connection, 0, window, name, type, 0, longs),
            nullptr));
    }

    const Xcb& m_xcb;
    xcb_connection_t* m_connection;
};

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
    if (window.isVisible())
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer the interface with no connection behind it.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const std::optional<Xcb> xcb = connection ? Xcb::loaded() : std::nullopt;
    if (!xcb)
        return std::nullopt;
    const Conversation x(*xcb, connection);
    const Atoms atoms = x.internAtoms();
    const xcb_window_t root = x.root();
    // Made before it is shown, the window keeps its inner place when a window manager
    // that starts later frames it, and would stay off centre: it is made early only
    // for a window manager that is there to answer.
    if (!atoms.known() || root == XCB_WINDOW_NONE || !x.answersRequest(root, atoms))
        return std::nullopt;
    // The window exists for the window manager only once Qt has made it, with the
    // type and decorations the frame depends on.
    const auto made = static_cast<xcb_window_t>(window.winId());
    x.sendRequest(root, made, atoms);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (const auto extents = x.extents(made, atoms))
            return inWindowPixels(*extents, window.devicePixelRatioF());
        if (waited.elapsed() >= patienceMs)
            return std::nullopt;
        QThread::usleep(500);
    }
}
