#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "Process.h"

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }  // one past the last column
    int Bottom() const { return y + height; }
};

// A private X display for the tests that need a real window manager: Xvfb on
// a free display number with openbox managing it, and a connection of our
// own to look at and act on the windows as a user or a panel would.
class X11Session {
public:
    enum class Edge { Bottom, Right };

    // Starts both (or the server alone) and waits until the window manager
    // runs; Available() is false when either could not be started in time.
    explicit X11Session(bool withWindowManager = true);
    // Connects to `display`, which runs already with its window manager, and
    // starts nothing; what this connection made (a panel) goes with it.
    static std::unique_ptr<X11Session> Attach(const std::string& display);
    ~X11Session();

    bool Available() const { return connection != nullptr; }
    const std::string& Display() const { return display; }

    // Maps a panel that reserves `thickness` pixels along `edge`, as a taskbar
    // does, and waits until the window manager has taken it off the work area.
    void ReservePanel(Edge edge, int thickness);
    Rect WorkArea();
    // The managed window whose title is `title`, once it appears within the limit.
    std::optional<xcb_window_t> WaitForWindow(const std::string& title, int limitMs);
    // The outer rectangle of the window's frame, in root coordinates.
    Rect FrameOf(xcb_window_t window);
    // Asks the window to close, as the window manager or the session does.
    void RequestClose(xcb_window_t window);
    // Opens a window of our own over most of the screen, with the focus, as a
    // user's other program is; once the window manager has put it on top.
    std::optional<xcb_window_t> Cover();
    void Destroy(xcb_window_t window);
    // The managed window on top of the others.
    std::optional<xcb_window_t> TopWindow();
    // Ends the X server at once, as a crash or a lost remote display does.
    void KillServer();
    std::optional<std::string> StringProperty(xcb_window_t window, const char* name);

private:
    struct Attached {};
    X11Session(Attached, const std::string& display);
    void Connect();
    xcb_atom_t Atom(const char* name);
    bool WindowManagerRunning();

    std::string display;
    std::unique_ptr<Process> server;
    std::unique_ptr<Process> windowManager;
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
};
