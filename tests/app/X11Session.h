#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Process.h"

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }  // one past the last column
    int Bottom() const { return y + height; }
};

// A session bus address that leads nowhere, for what the tests start outside
// a bus of their own: without an address, libdbus starts a bus for the X
// display by itself (autolaunch), which outlives the test.
inline constexpr char kNoSessionBus[] = "unix:path=/nonexistent/tolvex-tests-no-session-bus";
// The same for the system bus: a program under test asks the machine's logind
// for no lock (session_end_hold.py gives it a stand-in).
inline constexpr char kNoSystemBus[] = "unix:path=/nonexistent/tolvex-tests-no-system-bus";

// A window manager that a test session starts: its command, run with the
// session's DISPLAY and `env` added.
struct WindowManager {
    std::string name;
    std::vector<std::string> command;
    std::map<std::string, std::string> env;
};

// A private X display for the tests that need a real window manager: Xvfb on
// a free display number with a window manager (openbox unless told) managing
// it, and a connection of our own to look at and act on the windows as a user
// or a panel would.
class X11Session {
public:
    enum class Edge { Bottom, Right };

    // Starts both (or the server alone) and waits until the window manager
    // runs; Available() is false when either could not be started in time.
    explicit X11Session(bool withWindowManager = true);
    // Starts Xvfb with a screen of `screenSize` ("1024x768") and `manager`, and
    // waits until the manager has taken the screen; Available() is false, and
    // Failure() says why, when it did not.
    explicit X11Session(const WindowManager& manager, const std::string& screenSize = "1024x768");
    // Connects to `display`, which runs already with its window manager, and
    // starts nothing; what this connection made (a panel) goes with it.
    static std::unique_ptr<X11Session> Attach(const std::string& display);
    ~X11Session();

    bool Available() const { return connection != nullptr; }
    const std::string& Failure() const { return failure; }
    const std::string& Display() const { return display; }

    // Maps a panel that reserves `thickness` pixels along `edge`, as a taskbar
    // does, and waits until the window manager has taken it off the work area.
    void ReservePanel(Edge edge, int thickness);
    Rect Screen() const;
    Rect WorkArea();
    // The managed window whose title is `title`, once it appears within the limit.
    std::optional<xcb_window_t> WaitForWindow(const std::string& title, int limitMs);
    // The outer rectangle of the window's frame, in root coordinates.
    Rect FrameOf(xcb_window_t window);
    // Mapped, and all its ancestors too.
    bool Viewable(xcb_window_t window);
    // The frame as the window manager declares it (_NET_FRAME_EXTENTS around
    // the client), in root coordinates: without the invisible borders that
    // some managers' frame windows have for resizing and shadows.
    Rect VisibleFrameOf(xcb_window_t window);
    // Asks the window to close, as the window manager or the session does.
    void RequestClose(xcb_window_t window);
    void Destroy(xcb_window_t window);
    // The managed window on top of the others.
    std::optional<xcb_window_t> TopWindow();
    // Ends the X server at once, as a crash or a lost remote display does.
    void KillServer();
    std::optional<std::string> StringProperty(xcb_window_t window, const char* name);
    // A property's 32-bit values (cardinals, windows, atoms); empty when unset.
    std::vector<uint32_t> Values(xcb_window_t window, const char* name);
    // The names of the atoms that an atom-list property holds.
    std::vector<std::string> AtomNames(xcb_window_t window, const char* name);
    xcb_window_t Root() const { return screen->root; }

    // A maximised window of our own with the focus, as a user's point-of-sale
    // program is while someone types in it; once the manager has focused it.
    std::optional<xcb_window_t> FocusedMaximisedWindow();
    // The window that the manager says has the focus.
    std::optional<xcb_window_t> ActiveWindow();

private:
    struct Attached {};
    X11Session(Attached, const std::string& display);
    void Connect();
    xcb_atom_t Atom(const char* name);
    bool WindowManagerRunning();

    std::string display;
    std::string failure;
    std::unique_ptr<Process> server;
    std::unique_ptr<Process> windowManager;
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
};
