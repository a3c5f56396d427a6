/*
 * Starts a private Xvfb server, connects to it over xcb and, when asked, starts a window manager
 * on it, so tests can read and drive the screen through standard EWMH and ICCCM properties. The
 * constructors fill `display`, then `Connect` sets `connection` and `screen`; every query after
 * that uses these two, so it needs a session whose connection is set. Failure is shown by a null
 * `connection`, and in the manager constructor also by the text in `failure`. Teardown runs in
 * reverse order: the connection, then the manager, then the server.
 */
#include "X11Session.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// xcb allocates replies with malloc, so they are freed with free; `ReplyPtr` does this on every
// return path, including early ones.
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// Waits until `ready` holds, checking every 20 ms, up to `limitMs`.
template <typename Condition>
bool WaitUntil(Condition ready, int limitMs) {
    // Uses a steady clock so that changes to the wall clock do not move the deadline. The
    // condition is checked before the deadline, so a condition that already holds returns true
    // even with a limit of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Xvfb picks a free display number itself and writes it to the pipe.
std::string StartServer(std::unique_ptr<Process>& server, const std::string& size = "1024x768") {
    // Xvfb writes its chosen display number, ending in a newline, to the write end named by
    // -displayfd.
    int fds[2];
    if (pipe(fds) != 0) return {};
    server = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset",
                                 "-nolisten", "tcp", "-screen", "0", size + "x24"},
        std::map<std::string, std::string>{});
    // Only the read end stays open here.
    close(fds[1]);
    // Non-blocking, so the poll below does not stall on an empty pipe and can notice that the
    // server has ended.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string number;
    WaitUntil(
        [&] {
            char buffer[16];
            const ssize_t count = read(fds[0], buffer, sizeof buffer);
            if (count > 0) number.append(buffer, static_cast<size_t>(count));
            // Stops once a whole line has arrived or the server is no longer running; partial
            // reads are appended until then.
            return number.find('\n') != std::string::npos || !server->Running();
        },
        10000);
    close(fds[0]);
    // No line within 10 s, or the server ended first, gives an empty display; callers treat that
    // as "no server". On a timeout the process object stays in `server`.
    if (number.find('\n') == std::string::npos) return {};
    // Example: Xvfb writes "99\n", which gives ":99".
    std::string display = ":";
    display += number.substr(0, number.find('\n'));
    return display;
}

}  // namespace

X11Session::X11Session(bool withWindowManager) {
    display = StartServer(server);
    // Without a display there is nothing to connect to, and no window manager is started.
    if (display.empty()) return;
    Connect();
    if (!connection || !withWindowManager) return;
    windowManager =
        std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable"},
                                  std::map<std::string, std::string>{{"DISPLAY", display}});
    // Openbox publishes the work area once it manages the screen.
    if (!WaitUntil([&] { return WindowManagerRunning() && WorkArea().width > 0; }, 10000)) {
        // The session then counts as failed through its null connection; both processes keep
        // running until the destructor.
        xcb_disconnect(connection);
        connection = nullptr;
    }
}

// Runs any manager described by `manager` and reports each way it can fail as readable text in
// `failure`.
X11Session::X11Session(const WindowManager& manager, const std::string& screenSize) {
    // Starting the server can throw; that is turned into the same empty display as a failed start.
    try {
        display = StartServer(server, screenSize);
    } catch (const std::exception&) {
        display.clear();
    }
    if (display.empty()) {
        failure = "Xvfb did not start";
        return;
    }
    Connect();
    if (!connection) {
        failure = "cannot connect to Xvfb";
        return;
    }
    std::map<std::string, std::string> env = manager.env;
    env["DISPLAY"] = display;
    // emplace keeps a bus address that the manager's own environment already gives.
    env.emplace("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);  // dbus-run-session sets its own
    env["NO_AT_BRIDGE"] = "1";  // no accessibility bus of GTK's, which would outlive the test
    try {
        // What the manager says of itself is no part of a test's output.
        windowManager = std::make_unique<Process>(manager.command, env, std::vector<std::string>{},
                                                  "/dev/null");
    } catch (const std::exception& cannot) {
        failure = cannot.what();
    }
    // Some managers publish the work area only once a panel has taken part of it.
    if (failure.empty() &&
        !WaitUntil([&] { return WindowManagerRunning() || !windowManager->Running(); }, 20000))
        failure = manager.name + " did not take the screen within 20 s";
    else if (failure.empty() && !windowManager->Running())
        failure = manager.name + " ended at its start";
    // Every failure drops the connection, so callers only need to check `connection` and can read
    // `failure` for the reason.
    if (!failure.empty()) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
}

// Uses a display that already exists: no server or manager is started, so the destructor only
// disconnects.
X11Session::X11Session(Attached, const std::string& existing) {
    display = existing;
    Connect();
}

std::unique_ptr<X11Session> X11Session::Attach(const std::string& display) {
    return std::unique_ptr<X11Session>(new X11Session(Attached{}, display));
}

void X11Session::Connect() {
    xcb_connection_t* opened = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns a connection object even when it fails; it must still be disconnected to
    // free it, and `connection` is left untouched.
    if (xcb_connection_has_error(opened)) {
        xcb_disconnect(opened);
        return;
    }
    connection = opened;
    // Takes the first screen; its root and size are what every later query uses.
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The manager is stopped before the server so that it does not lose its display while still
// running.
X11Session::~X11Session() {
    if (connection) xcb_disconnect(connection);
    windowManager.reset();  // killed before the server it talks to
    server.reset();
}

// only_if_exists is 0, so a missing atom is created instead of giving NONE; NONE comes only when
// no reply arrives.
xcb_atom_t X11Session::Atom(const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An EWMH manager puts exactly one window id (4 bytes) in this root property; at most one 32-bit
// value is requested.
bool X11Session::WindowManagerRunning() {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, Atom("_NET_SUPPORTING_WM_CHECK"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

void X11Session::ReservePanel(Edge edge, int thickness) {
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    // Example on 1024x768 with thickness 40: Bottom gives {0,728,1024,40}, Right gives
    // {984,0,40,768}.
    const Rect panel = edge == Edge::Bottom ? Rect{0, height - thickness, width, thickness}
                                            : Rect{width - thickness, 0, thickness, height};
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<int16_t>(panel.x), static_cast<int16_t>(panel.y),
                      static_cast<uint16_t>(panel.width), static_cast<uint16_t>(panel.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom, then the start and end of each along its edge
    uint32_t strut[12] = {};
    // Bottom: the bottom strut (index 3) spans x from 0 to width-1 (indices 10, 11). Right: the
    // right strut (index 1) spans y from 0 to height-1 (indices 6, 7).
    if (edge == Edge::Bottom) {
        strut[3] = static_cast<uint32_t>(thickness);
        strut[10] = 0;
        strut[11] = static_cast<uint32_t>(width - 1);
    } else {
        strut[1] = static_cast<uint32_t>(thickness);
        strut[6] = 0;
        strut[7] = static_cast<uint32_t>(height - 1);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // Where it asks to be: some managers centre a window that does not say so.
    uint32_t sizeHints[18] = {1 | 2,  // the position and size are the user's
                              static_cast<uint32_t>(panel.x), static_cast<uint32_t>(panel.y),
                              static_cast<uint32_t>(panel.width),
                              static_cast<uint32_t>(panel.height)};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    // A window manager that has only just started may miss the first map.
    for (int attempt = 0; attempt < 5; ++attempt) {
        xcb_map_window(connection, window);
        xcb_flush(connection);
        const bool reserved = WaitUntil(
            [&] {
                const Rect now = WorkArea();
                return edge == Edge::Bottom ? now.height == height - thickness
                                            : now.width == width - thickness;
            },
            1000);
        if (reserved) return;
        xcb_unmap_window(connection, window);
        xcb_flush(connection);
    }
}

// The whole screen from the connection setup, whatever the manager reserves.
Rect X11Session::Screen() const {
    return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

// Reads the first four cardinals (x, y, width, height, as in the EWMH property's first entry). A
// missing or short property gives an empty Rect, which the constructor's wait reads as "not
// ready".
Rect X11Session::WorkArea() {
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, Atom("_NET_WORKAREA"),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 16) return {};
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {static_cast<int>(value[0]), static_cast<int>(value[1]), static_cast<int>(value[2]),
            static_cast<int>(value[3])};
}

// Reads a property of any type, up to 65536 values. Only 32-bit properties are accepted, and
// anything else comes back empty. The length is in bytes, hence the division by 4.
std::vector<uint32_t> X11Session::Values(xcb_window_t window, const char* name) {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Atoms whose names cannot be looked up are skipped, so the result can be shorter than the
// property.
std::vector<std::string> X11Session::AtomNames(xcb_window_t window, const char* name) {
    std::vector<std::string> names;
    for (uint32_t atom : Values(window, name)) {
        ReplyPtr<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
        if (reply)
            names.emplace_back(xcb_get_atom_name_name(reply.get()),
                               static_cast<size_t>(xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

std::optional<xcb_window_t> X11Session::ActiveWindow() {
    const std::vector<uint32_t> active = Values(screen->root, "_NET_ACTIVE_WINDOW");
    // An absent property and an explicit None both mean that no window is active.
    if (active.empty() || active[0] == XCB_WINDOW_NONE) return std::nullopt;
    return active[0];
}

// Creates a full-screen window with a title, the input hint and the maximised state all set before
// it is mapped, so the manager sees them when it first manages it. The window is left on the
// screen even when nullopt is returned.
std::optional<xcb_window_t> X11Session::FocusedMaximisedWindow() {
    const xcb_window_t window = xcb_generate_id(connection);
    // Painted, as a program's window is, so that what was behind a moved window
    // does not stay on the screen.
    const uint32_t background = screen->white_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    // sizeof counts the terminating NUL, which the property does not hold.
    static const char name[] = "Point of sale";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"),
                        Atom("UTF8_STRING"), 8, sizeof name - 1, name);
    // It takes keyboard input (ICCCM's input hint).
    const uint32_t hints[9] = {1, 1};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
    const xcb_atom_t maximised[2] = {Atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                     Atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, maximised);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    if (WaitUntil([&] { return ActiveWindow() == window; }, 3000)) return window;
    // Not focused on its own: asked for as a pager would.
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("_NET_ACTIVE_WINDOW");
    // Source indication 2 is the EWMH value for a pager, which managers obey more readily than
    // requests from applications.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Client messages to the root must carry the substructure masks so that the manager, which
    // selects them, receives the message.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    if (WaitUntil([&] { return ActiveWindow() == window; }, 3000)) return window;
    return std::nullopt;
}

// Reads up to 1024 32-bit units, that is 4096 bytes. Type NONE means the property is absent and
// gives nullopt; a present but empty property gives an empty string.
std::optional<std::string> X11Session::StringProperty(xcb_window_t window, const char* name) {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Polls the manager's client list, up to 1024 windows, for the first window whose _NET_WM_NAME
// equals `title`; gives nullopt on a timeout.
std::optional<xcb_window_t> X11Session::WaitForWindow(const std::string& title, int limitMs) {
    std::optional<xcb_window_t> found;
    WaitUntil(
        [&] {
            ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, screen->root, Atom("_NET_CLIENT_LIST"),
                                 XCB_ATOM_WINDOW, 0, 1024),
                nullptr));
            if (!reply) return false;
            const auto* windows =
                static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            for (int i = 0; i < count; ++i) {
                // A window without the property gives nullopt, which never equals the title.
                if (StringProperty(windows[i], "_NET_WM_NAME") == title) {
                    found = windows[i];
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return found;
}

// Climbs the tree until the parent is the root. An unframed top-level window is its own frame. A
// failed query stops the climb at the last window reached.
Rect X11Session::FrameOf(xcb_window_t window) {
    // The frame is the window's ancestor that is a child of the root.
    xcb_window_t frame = window;
    for (;;) {
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree || tree->parent == screen->root || tree->parent == XCB_WINDOW_NONE) break;
        frame = tree->parent;
    }
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    if (!geometry) return {};
    // The border is outside the width and height on both sides; for example, width 600 with border
    // 1 gives 602.
    const int border = 2 * geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
}

// Viewable means that the window and all of its ancestors are mapped.
bool X11Session::Viewable(xcb_window_t window) {
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Unlike FrameOf, this uses the extents the manager declares instead of the window tree, with the
// origin translated to root coordinates.
Rect X11Session::VisibleFrameOf(xcb_window_t window) {
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    ReplyPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    if (!geometry || !origin) return {};
    std::vector<uint32_t> extents = Values(window, "_NET_FRAME_EXTENTS");
    extents.resize(4);  // left, right, top, bottom; none while unframed
    // Example: a 600x400 window at 100,50 with extents {1,1,24,1} gives {99,26,602,425}.
    return {origin->dst_x - static_cast<int>(extents[0]),
            origin->dst_y - static_cast<int>(extents[2]),
            geometry->width + static_cast<int>(extents[0] + extents[1]),
            geometry->height + static_cast<int>(extents[2] + extents[3])};
}

void X11Session::RequestClose(xcb_window_t window) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window, as ICCCM's
    // delete protocol expects.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// EWMH orders this list from bottom to top, so the last entry is the topmost managed window, among
// at most 1024.
std::optional<xcb_window_t> X11Session::TopWindow() {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, Atom("_NET_CLIENT_LIST_STACKING"),
                         XCB_ATOM_WINDOW, 0, 1024),
        nullptr));
    if (!reply) return std::nullopt;
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    if (count == 0) return std::nullopt;
    return static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()))[count - 1];
}

void X11Session::Destroy(xcb_window_t window) {
    // Flushed at once so that the destroy takes effect before whatever the test checks next.
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

// Stops Xvfb while `connection` and the manager stay in place; requests on the connection fail
// after this.
void X11Session::KillServer() {
    server.reset();
}
