// The built program under the window managers that Linux desktops run, each on
// a private Xvfb display with a panel along the bottom and a maximised window
// of another program that has the focus, as a point-of-sale computer is while
// a scheduled run comes up. A manager that cannot start here is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "Process.h"
#include "X11Session.h"

// Managers print as their names in the tests' output.
void PrintTo(const WindowManager& manager, std::ostream* out) {
    *out << manager.name;
}

namespace {

using namespace std::chrono_literals;
constexpr auto kTitle = "Tolvex Send Data";
constexpr int kPanel = 40;
constexpr int kClientWidth = 612;
constexpr int kClientHeight = 233;

// The Motif hints the window declares: functions and decorations are given;
// moving only; a border and a title.
const std::vector<uint32_t> kFixedFrameHints = {3, 4, 2 | 8, 0, 0};

// Managers that run as a desktop session would start them; those that look
// for a session bus get one of their own.
const WindowManager kOpenbox{"openbox", {"openbox", "--sm-disable"}, {}};
const WindowManager kMutter{
    "mutter", {"dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"}, {}};
const WindowManager kKwin{"kwin_x11", {"dbus-run-session", "--", "kwin_x11", "--replace"}, {}};
const WindowManager kXfwm4{
    "xfwm4", {"dbus-run-session", "--", "xfwm4", "--replace", "--sm-client-disable"}, {}};
const WindowManager kMetacity{
    "metacity", {"dbus-run-session", "--", "metacity", "--replace", "--sm-disable"}, {}};
// Without its compositor: under it, a screenshot of this screen with the
// maximised window did not show ours, though the stacking order has it on top.
const WindowManager kMarco{
    "marco",
    {"dbus-run-session", "--", "marco", "--replace", "--sm-disable", "--no-composite"},
    {}};

template <typename Condition>
bool WaitUntil(Condition ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A copy of the stand-in library in a directory of the test's own: the
// program's one-run guard is held per library file, so the managers' runs do
// not wait for each other.
class PrivateLibrary {
public:
    explicit PrivateLibrary(const std::string& name)
        : directory(std::filesystem::temp_directory_path() /
                    ("tolvex-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(directory);
        std::filesystem::copy_file(TOLVEX_STANDIN_LIBRARY, directory / "libPosAPI.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~PrivateLibrary() { std::filesystem::remove_all(directory); }
    std::string Directory() const { return directory.string(); }

private:
    std::filesystem::path directory;
};

// Starts the program with a failing upload, its display settings those of
// `env` alone: none is taken from the environment of the tests.
std::unique_ptr<Process> StartProgram(const PrivateLibrary& library,
                                      std::map<std::string, std::string> env,
                                      const std::string& scenario = "upload-refused") {
    std::vector<std::string> unset;
    for (const char* setting :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
        if (!env.count(setting)) unset.push_back(setting);
    env["LD_LIBRARY_PATH"] = library.Directory();
    env["POSAPI_STANDIN"] = scenario;
    env["DBUS_SESSION_BUS_ADDRESS"] = kNoSessionBus;
    env["DBUS_SYSTEM_BUS_ADDRESS"] = kNoSystemBus;
    return std::make_unique<Process>(std::vector<std::string>{TOLVEX_PROGRAM}, env, unset);
}

// Where TOLVEX_SCREENSHOTS names a directory, the whole screen as the test
// leaves it, to look at.
void KeepScreenshot(const X11Session& x11, const std::string& name) {
    const char* directory = std::getenv("TOLVEX_SCREENSHOTS");
    if (!directory || !*directory) return;
    Process shot({"import", "-window", "root", std::string(directory) + "/" + name + ".png"},
                 {{"DISPLAY", x11.Display()}});
    shot.WaitFor(10s);
}

std::string Describe(const Rect& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
           std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// Waits until the window's frame sits in the work area's bottom-right corner.
Rect FrameOnceInCorner(X11Session& x11, xcb_window_t window, const Rect& workArea) {
    Rect frame;
    WaitUntil(
        [&] {
            frame = x11.VisibleFrameOf(window);
            return frame.Right() == workArea.Right() && frame.Bottom() == workArea.Bottom();
        },
        3s);
    return frame;
}

class UnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

// One run with a failing upload, while another program's maximised window has
// the focus: where the window comes up, what it tells the manager, and what
// the manager makes of it.
TEST_P(UnderWindowManager, FailedWindowIsPlacedFramedListedOnTopAndAsksForAttention) {
    const WindowManager& manager = GetParam();
    X11Session x11(manager);
    if (!x11.Available()) GTEST_SKIP() << x11.Failure();
    x11.ReservePanel(X11Session::Edge::Bottom, kPanel);
    const Rect workArea = x11.WorkArea();
    ASSERT_EQ(workArea.Bottom(), 768 - kPanel) << Describe(workArea);
    const auto other = x11.FocusedMaximisedWindow();
    ASSERT_TRUE(other) << "the other program's window did not get the focus";

    PrivateLibrary library(manager.name);
    auto program = StartProgram(library, {{"DISPLAY", x11.Display()}});
    const auto window = x11.WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);

    // The failure, which the close button follows, asks for attention; the
    // keyboard stays with the other program all along.
    std::vector<std::string> state;
    bool keptFocus = true;
    const bool attention = WaitUntil(
        [&] {
            keptFocus = keptFocus && x11.ActiveWindow() == *other;
            state = x11.AtomNames(*window, "_NET_WM_STATE");
            return Has(state, "_NET_WM_STATE_DEMANDS_ATTENTION");
        },
        15s);
    EXPECT_TRUE(attention) << "no attention asked for after the failure";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(keptFocus && x11.ActiveWindow() == *other)
        << "the window took the keyboard from the program in use";

    // Placement: the frame's corner at the work area's.
    const Rect frame = FrameOnceInCorner(x11, *window, workArea);
    EXPECT_EQ(frame.Right(), workArea.Right()) << Describe(frame) << " in " << Describe(workArea);
    EXPECT_EQ(frame.Bottom(), workArea.Bottom()) << Describe(frame) << " in " << Describe(workArea);
    EXPECT_GE(frame.width, kClientWidth);
    EXPECT_GE(frame.height, kClientHeight);

    EXPECT_TRUE(x11.Viewable(*window));

    // Its own taskbar and window-switcher entry.
    EXPECT_EQ(x11.AtomNames(*window, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    EXPECT_FALSE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(Has(state, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_FALSE(x11.StringProperty(*window, "WM_TRANSIENT_FOR"));
    const std::vector<uint32_t> clients = x11.Values(x11.Root(), "_NET_CLIENT_LIST");
    EXPECT_NE(std::find(clients.begin(), clients.end(), *window), clients.end());

    // Above the focused, maximised window.
    const std::vector<uint32_t> stacking = x11.Values(x11.Root(), "_NET_CLIENT_LIST_STACKING");
    const auto mine = std::find(stacking.begin(), stacking.end(), *window);
    const auto others = std::find(stacking.begin(), stacking.end(), *other);
    ASSERT_NE(mine, stacking.end());
    ASSERT_NE(others, stacking.end());
    EXPECT_GT(mine, others) << "left under the other program's window";

    // The frame: no buttons, no resizing, as the window declares it.
    EXPECT_EQ(x11.Values(*window, "_MOTIF_WM_HINTS"), kFixedFrameHints);
    // WM_NORMAL_HINTS: flags, 4 obsolete fields, then the least and the most size.
    const std::vector<uint32_t> sizeHints = x11.Values(*window, "WM_NORMAL_HINTS");
    ASSERT_GE(sizeHints.size(), 9u);
    EXPECT_EQ(sizeHints[0] & 0x30u, 0x30u) << "least and most size given";
    EXPECT_EQ(sizeHints[5], sizeHints[7]);
    EXPECT_EQ(sizeHints[6], sizeHints[8]);
    const std::vector<std::string> allowed = x11.AtomNames(*window, "_NET_WM_ALLOWED_ACTIONS");
    std::string offered;
    for (const std::string& action : allowed) offered += " " + action;
    RecordProperty("allowed_actions", offered);
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(Has(allowed, action)) << manager.name << " allows" << offered;

    // The logo as its icon, in the sizes of the menu entry's: width, height, pixels.
    const std::vector<uint32_t> icon = x11.Values(*window, "_NET_WM_ICON");
    std::vector<uint32_t> sizes;
    for (size_t at = 0; at + 1 < icon.size(); at += 2 + size_t{icon[at]} * icon[at + 1])
        sizes.push_back(icon[at]);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<uint32_t>{16, 22, 24, 32, 48, 64}));

    KeepScreenshot(x11, manager.name);
    x11.RequestClose(*window);
    program.reset();
}

// With no other program's window focused, the window takes the focus: there
// is nobody's typing to keep, and the keyboard reaches a failed window at once.
TEST_P(UnderWindowManager, WithNoOtherWindowFocusedTheWindowTakesTheFocus) {
    X11Session x11(GetParam());
    if (!x11.Available()) GTEST_SKIP() << x11.Failure();
    ASSERT_FALSE(x11.ActiveWindow());
    PrivateLibrary library(GetParam().name + "-alone");
    auto program = StartProgram(library, {{"DISPLAY", x11.Display()}});
    const auto window = x11.WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return x11.ActiveWindow() == *window; }, 5s));
}

INSTANTIATE_TEST_SUITE_P(Program, UnderWindowManager,
                         ::testing::Values(kOpenbox, kMutter, kKwin, kXfwm4, kMetacity, kMarco),
                         [](const auto& info) { return info.param.name; });

// On a scaled screen the frame's corner meets the work area's to the pixel.
struct ScaledScreen {
    WindowManager manager;
    const char* scale;
};

void PrintTo(const ScaledScreen& screen, std::ostream* out) {
    *out << screen.manager.name << " at " << screen.scale;
}

class OnScaledScreen : public ::testing::TestWithParam<ScaledScreen> {};

TEST_P(OnScaledScreen, FrameSitsInTheWorkAreaCorner) {
    // Room for the window twice its size.
    X11Session x11(GetParam().manager, "1920x1080");
    if (!x11.Available()) GTEST_SKIP() << x11.Failure();
    x11.ReservePanel(X11Session::Edge::Bottom, kPanel);
    const Rect workArea = x11.WorkArea();
    ASSERT_EQ(workArea.Bottom(), x11.Screen().height - kPanel) << Describe(workArea);

    PrivateLibrary library(GetParam().manager.name + "-scaled");
    auto program =
        StartProgram(library, {{"DISPLAY", x11.Display()}, {"QT_SCALE_FACTOR", GetParam().scale}});
    const auto window = x11.WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    const Rect frame = FrameOnceInCorner(x11, *window, workArea);
    EXPECT_EQ(frame.Right(), workArea.Right()) << Describe(frame) << " in " << Describe(workArea);
    EXPECT_EQ(frame.Bottom(), workArea.Bottom()) << Describe(frame) << " in " << Describe(workArea);
    std::this_thread::sleep_for(300ms);
    const Rect later = x11.VisibleFrameOf(*window);
    EXPECT_EQ(later.Right(), workArea.Right()) << "moved again: " << Describe(later);
    EXPECT_EQ(later.Bottom(), workArea.Bottom()) << "moved again: " << Describe(later);
    KeepScreenshot(x11, GetParam().manager.name + "-scale-" + GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Program, OnScaledScreen,
                         ::testing::Values(ScaledScreen{kOpenbox, "1.5"},
                                           ScaledScreen{kOpenbox, "2"}, ScaledScreen{kXfwm4, "1.5"},
                                           ScaledScreen{kXfwm4, "2"}),
                         [](const auto& info) {
                             std::string scale = info.param.scale;
                             std::replace(scale.begin(), scale.end(), '.', '_');
                             return info.param.manager.name + "_" + scale;
                         });

// --- Under GNOME's compositor in Wayland mode, headless, with Xwayland ---

// mutter as a headless Wayland compositor with one virtual monitor, in a
// runtime directory of its own. It starts Xwayland and a command of ours that
// writes down the display settings it hands to its clients.
class WaylandSession {
public:
    WaylandSession()
        : runtime(std::filesystem::temp_directory_path() /
                  ("tolvex-wayland-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const std::string settings = (runtime / "settings").string();
        try {
            compositor = std::make_unique<Process>(
                std::vector<std::string>{"dbus-run-session", "--", "mutter", "--wayland",
                                         "--headless", "--virtual-monitor", "1280x800",
                                         "--wayland-display", "tolvex-wayland", "--", "sh", "-c",
                                         "env > " + settings + ".new && mv " + settings + ".new " +
                                             settings + " && exec sleep 600"},
                std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime.string()}},
                std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"}, "/dev/null");
        } catch (const std::exception& cannot) {
            failure = cannot.what();
            return;
        }
        if (!WaitUntil([&] { return std::filesystem::exists(settings) || !compositor->Running(); },
                       20s) ||
            !std::filesystem::exists(settings)) {
            failure = "mutter --wayland --headless did not start within 20 s";
            return;
        }
        std::istringstream lines(ReadFile(settings));
        for (std::string line; std::getline(lines, line);) {
            const auto equals = line.find('=');
            const std::string name = line.substr(0, equals);
            if (equals != std::string::npos &&
                (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "XAUTHORITY"))
                env[name] = line.substr(equals + 1);
        }
        env["XDG_RUNTIME_DIR"] = runtime.string();
        env["XDG_SESSION_TYPE"] = "wayland";
        if (!env.count("DISPLAY")) failure = "mutter offered no Xwayland display";
    }
    ~WaylandSession() {
        compositor.reset();
        std::filesystem::remove_all(runtime);
    }

    bool Available() const { return failure.empty(); }
    const std::string& Failure() const { return failure; }
    // What a client of the session finds in its environment.
    std::map<std::string, std::string> env;

private:
    std::filesystem::path runtime;
    std::unique_ptr<Process> compositor;
    std::string failure;
};

// Where the session offers X11 as well, the program goes through Xwayland,
// where it can place its window, and the frame meets the work area's corner.
TEST(UnderWaylandCompositor, WithXwaylandTheWindowLandsInTheWorkAreaCorner) {
    WaylandSession wayland;
    if (!wayland.Available()) GTEST_SKIP() << wayland.Failure();
    // Our connection to Xwayland needs its authority file.
    if (wayland.env.count("XAUTHORITY")) setenv("XAUTHORITY", wayland.env["XAUTHORITY"].c_str(), 1);
    const auto x11 = X11Session::Attach(wayland.env["DISPLAY"]);
    ASSERT_TRUE(x11->Available()) << "cannot connect to Xwayland at " << wayland.env["DISPLAY"];
    x11->ReservePanel(X11Session::Edge::Bottom, kPanel);
    const Rect workArea = x11->WorkArea();
    ASSERT_EQ(workArea.Bottom(), 800 - kPanel) << Describe(workArea);

    PrivateLibrary library("wayland-x11");
    auto program = StartProgram(library, wayland.env);
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window) << "the window did not come up through Xwayland";
    const Rect frame = FrameOnceInCorner(*x11, *window, workArea);
    EXPECT_EQ(frame.Right(), workArea.Right()) << Describe(frame) << " in " << Describe(workArea);
    EXPECT_EQ(frame.Bottom(), workArea.Bottom()) << Describe(frame) << " in " << Describe(workArea);
    EXPECT_GT(frame.height, kClientHeight) << "framed, with a title";
}

// Without X11, or where the user chose Wayland, the program runs as a Wayland
// client and never shows up in the X11 session; the cycle runs to its end.
TEST(UnderWaylandCompositor, WithoutX11OrByChoiceTheProgramRunsOnWayland) {
    WaylandSession wayland;
    if (!wayland.Available()) GTEST_SKIP() << wayland.Failure();
    if (wayland.env.count("XAUTHORITY")) setenv("XAUTHORITY", wayland.env["XAUTHORITY"].c_str(), 1);
    const auto x11 = X11Session::Attach(wayland.env["DISPLAY"]);
    ASSERT_TRUE(x11->Available());
    PrivateLibrary library("wayland-native");

    std::map<std::string, std::string> waylandOnly = wayland.env;
    waylandOnly.erase("DISPLAY");
    EXPECT_EQ(StartProgram(library, waylandOnly, "instant")->WaitFor(30s), 0);

    std::map<std::string, std::string> chosen = wayland.env;
    chosen["QT_QPA_PLATFORM"] = "wayland";
    auto program = StartProgram(library, chosen, "healthy");
    bool seenOnX11 = false;
    std::optional<int> status;
    WaitUntil(
        [&] {
            seenOnX11 = seenOnX11 || x11->WaitForWindow(kTitle, 0);
            status = program->WaitFor(0ms);
            return status.has_value();
        },
        30s);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(seenOnX11) << "the user's choice of Wayland was not kept";
}

}  // namespace
