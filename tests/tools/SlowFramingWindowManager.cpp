// SPDX-License-Identifier: MIT
// A window manager that frames windows slowly, as a busy one does. It takes a window into
// a frame of a single pixel at the screen's corner at once, and gives the frame its size,
// its place and its _NET_FRAME_EXTENTS only a second later; until then what the
// window asks for is kept for later, as a window manager that is busy elsewhere keeps it.
// A program that reads its frame in between finds one smaller than its window.
//
// It frames top-level windows with a border of 1 pixel and a title bar of 20, honours the
// position a window asks for (by its gravity, north-west or static), and answers nothing
// else. It runs until the display goes.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The time finishDueFrames waits after a map request before it finishes that window's frame.
constexpr std::chrono::milliseconds framingTime(1000);
// Border on the left, right and bottom, title bar on top: a 400 by 300 window gets a 402 by 321
// frame, with the window at (1, 20) inside it.
constexpr uint32_t borderWidth = 1;
constexpr uint32_t titleHeight = 20;
// The flag in WM_NORMAL_HINTS that says the hints carry a window gravity.
constexpr uint32_t gravityFlag = 1U << 9;
// The size hints are 18 values of 32 bits, and the gravity is the last of them.
constexpr uint32_t sizeHintsLength = 18;
constexpr uint32_t gravityIndex = 17;

struct Geometry {
    int x = 0;
    int y = 0;
    uint32_t width = 1;
    uint32_t height = 1;
};

// One taken window: its frame, the latest geometry it asked for, and whether the delayed framing
// has run.
struct Framed {
    xcb_window_t frame = XCB_WINDOW_NONE;
    Geometry asked;
    bool done = false;
    Clock::time_point due;
};

// XCB replies are allocated with malloc and freed with free; a failed request leaves the pointer
// null.
template <typename Reply> std::unique_ptr<Reply, decltype(&free)> owned(Reply* reply)
{
    return {reply, &free};
}

class WindowManager {
public:
    WindowManager(xcb_connection_t* connection, xcb_screen_t* screen)
        : m_connection(connection)
        , m_root(screen->root)
    {}

    // The server lets only one client select substructure redirect on the root, so it refuses this
    // with an error while another window manager runs; the checked request waits for that error.
    bool takeOver()
    {
        const uint32_t events =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const auto refused = owned(
            xcb_request_check(m_connection, xcb_change_window_attributes_checked(
                                                m_connection, m_root, XCB_CW_EVENT_MASK, &events)));
        if (refused)
            return false;
        m_extentsAtom = atom("_NET_FRAME_EXTENTS");
        announce();
        return true;
    }

    void run()
    {
        // Events already read into XCB's queue do not make the descriptor readable, so every
        // queued event is handled before each poll.
        const int descriptor = xcb_get_file_descriptor(m_connection);
        for (;;) {
            while (auto* event = xcb_poll_for_event(m_connection)) {
                handle(event);
                free(event);
            }
            // Checked on each pass, so with no events a due frame is finished at most about 20 ms
            // late, the poll timeout.
            finishDueFrames();
            xcb_flush(m_connection);
            if (xcb_connection_has_error(m_connection))
                return;
            pollfd readable{descriptor, POLLIN, 0};
            poll(&readable, 1, 20);
        }
    }

private:
    // With only_if_exists 0 a new name is created; XCB_ATOM_NONE comes back only when the request
    // fails.
    xcb_atom_t atom(const char* name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Programs look for a window manager through these, and learn that this one tells
    // frames (once it has drawn them).
    void announce()
    {
        // An input-only 1 by 1 window off the screen's corner, never mapped, named by the check
        // property on the root and on itself.
        const xcb_window_t check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, check, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
        const xcb_atom_t supported[] = {m_extentsAtom, checkAtom};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"),
                            XCB_ATOM_ATOM, 32, 2, supported);
        for (const xcb_window_t window : {m_root, check})
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, checkAtom,
                                XCB_ATOM_WINDOW, 32, 1, &check);
    }

    void handle(xcb_generic_event_t* event)
    {
        // Events sent by another client carry the high bit of response_type; masking it handles
        // them as the server's own, and every other kind is ignored.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            frame(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST:
            configure(*reinterpret_cast<xcb_configure_request_event_t*>(event));
            break;
        case XCB_DESTROY_NOTIFY:
            forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break;
        }
    }

    // The corner first, then into a frame not drawn yet: the window hears of the move
    // after it is already inside the frame.
    void frame(xcb_window_t window)
    {
        // A later map request for a taken window maps it at once if framing is done; before that
        // it is dropped, since finishDueFrames maps the window and its frame when due.
        if (const auto known = m_framed.find(window); known != m_framed.end()) {
            if (known->second.done) {
                xcb_map_window(m_connection, window);
                xcb_map_window(m_connection, known->second.frame);
            }
            return;
        }
        const auto geometry = owned(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        // When the geometry cannot be read the request is dropped and the window stays unmapped.
        if (!geometry)
            return;
        Framed framed;
        framed.asked = {geometry->x, geometry->y, geometry->width, geometry->height};
        framed.due = Clock::now() + framingTime;
        framed.frame = xcb_generate_id(m_connection);
        const uint32_t events =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // The frame starts 1 by 1 at the corner and unmapped; substructure redirect on it brings
        // the window's later map and configure requests here instead of letting them through.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, framed.frame, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const uint32_t corner[] = {0, 0};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             corner);
        xcb_reparent_window(m_connection, window, framed.frame, 0, 0);
        m_framed[window] = framed;
    }

    void finishDueFrames()
    {
        const Clock::time_point now = Clock::now();
        for (auto& [window, framed] : m_framed) {
            if (framed.done || now < framed.due)
                continue;
            framed.done = true;
            // Left, right, top and bottom, set before place so a program reading them after the
            // configure notify sees the finished frame.
            const uint32_t extents[] = {borderWidth, borderWidth, titleHeight, borderWidth};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_extentsAtom,
                                XCB_ATOM_CARDINAL, 32, 4, extents);
            const uint32_t inside[] = {borderWidth, titleHeight};
            xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                                 inside);
            place(window, framed);
            xcb_map_window(m_connection, window);
            xcb_map_window(m_connection, framed.frame);
        }
    }

    // Where the window asked to be, read by its gravity: north-west names the frame's
    // corner, static the window's own.
    void place(xcb_window_t window, const Framed& framed)
    {
        int x = framed.asked.x;
        int y = framed.asked.y;
        // Asked (100, 100): under north-west the frame's corner goes there and the window to (101,
        // 120); under static the frame goes to (99, 80) so the window is at (100, 100).
        if (gravity(window) == XCB_GRAVITY_STATIC) {
            x -= int(borderWidth);
            y -= int(titleHeight);
        }
        const uint32_t frameGeometry[] = {uint32_t(x), uint32_t(y),
                                          framed.asked.width + 2 * borderWidth,
                                          framed.asked.height + titleHeight + borderWidth};
        xcb_configure_window(m_connection, framed.frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameGeometry);
        const uint32_t size[] = {framed.asked.width, framed.asked.height};
        xcb_configure_window(m_connection, window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        // The window's place on the screen: the frame's corner plus the border and the title bar.
        tellPlace(window, x + int(borderWidth), y + int(titleHeight), framed.asked);
    }

    uint32_t gravity(xcb_window_t window) const
    {
        const auto hints = owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                             XCB_ATOM_WM_SIZE_HINTS, 0, sizeHintsLength),
            nullptr));
        // Hints that are missing, of another format or shorter than 18 values count as north-west.
        if (!hints || hints->format != 32 ||
            xcb_get_property_value_length(hints.get()) < int(sizeHintsLength * 4))
            return uint32_t(XCB_GRAVITY_NORTH_WEST);
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
        // The gravity counts only when the hints' flags say it was given.
        return (values[0] & gravityFlag) ? values[gravityIndex] : uint32_t(XCB_GRAVITY_NORTH_WEST);
    }

    // A framed window learns its place on the screen from its window manager. Events go
    // out 32 bytes long, more than this one holds.
    void tellPlace(xcb_window_t window, int x, int y, const Geometry& size)
    {
        // The braces zero all 32 bytes, so fields not set below, such as the border width and the
        // sibling, go out as 0.
        union {
            xcb_configure_notify_event_t event;
            char bytes[32];
        } told{};
        told.event.response_type = XCB_CONFIGURE_NOTIFY;
        told.event.event = window;
        told.event.window = window;
        told.event.x = int16_t(x);
        told.event.y = int16_t(y);
        told.event.width = uint16_t(size.width);
        told.event.height = uint16_t(size.height);
        // Not propagated; only clients that selected structure notify on the window receive it.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, told.bytes);
    }

    void configure(const xcb_configure_request_event_t& request)
    {
        const auto found = m_framed.find(request.window);
        // A window never taken, such as one that asks before its first map, gets exactly what it
        // asked for.
        if (found == m_framed.end()) {
            configureUnframed(request);
            return;
        }
        Framed& framed = found->second;
        // Only fields in the request's mask change; border, sibling and stacking requests of
        // framed windows are ignored.
        if (request.value_mask & XCB_CONFIG_WINDOW_X)
            framed.asked.x = request.x;
        if (request.value_mask & XCB_CONFIG_WINDOW_Y)
            framed.asked.y = request.y;
        if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            framed.asked.width = request.width;
        if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            framed.asked.height = request.height;
        // Before framing is done the request only changes asked: a window asking for 500 by 400
        // during the delay keeps its 1-pixel frame until finishDueFrames places it at that size.
        if (framed.done)
            place(request.window, framed);
    }

    void configureUnframed(const xcb_configure_request_event_t& request)
    {
        // XCB takes the values in the order of their bits, X, Y, width, height; border width and
        // stacking are not passed on.
        uint32_t values[4];
        uint16_t mask = 0;
        int count = 0;
        const auto take = [&](uint16_t bit, uint32_t value) {
            if (request.value_mask & bit) {
                mask |= bit;
                values[count++] = value;
            }
        };
        // The signed 16-bit position goes through int32_t so a negative value keeps its sign in
        // the 32-bit slot.
        take(XCB_CONFIG_WINDOW_X, uint32_t(int32_t(request.x)));
        take(XCB_CONFIG_WINDOW_Y, uint32_t(int32_t(request.y)));
        take(XCB_CONFIG_WINDOW_WIDTH, request.width);
        take(XCB_CONFIG_WINDOW_HEIGHT, request.height);
        xcb_configure_window(m_connection, request.window, mask, values);
    }

    void forget(xcb_window_t window)
    {
        const auto found = m_framed.find(window);
        if (found == m_framed.end())
            return;
        // The frame goes with its window, and erasing the entry lets a reused window id be framed
        // afresh.
        xcb_destroy_window(m_connection, found->second.frame);
        m_framed.erase(found);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_extentsAtom = XCB_ATOM_NONE;
    std::map<xcb_window_t, Framed> m_framed;
};

} // namespace

int main()
{
    int screenNumber = 0;
    // A null display name takes the DISPLAY variable; screenNumber comes back as its default
    // screen.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "slow_framing_window_manager: no display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps the root iterator forward to the chosen screen.
    for (; screenNumber > 0 && screens.rem > 0; --screenNumber)
        xcb_screen_next(&screens);
    WindowManager manager(connection, screens.data);
    if (!manager.takeOver()) {
        fprintf(stderr, "slow_framing_window_manager: another window manager runs\n");
        return 1;
    }
    manager.run();
    // run returns only once the connection has an error.
    xcb_disconnect(connection);
    return 0;
}
