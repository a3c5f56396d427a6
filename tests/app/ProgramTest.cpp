// The built program against the stand-in library: how each scenario ends,
// which library calls it makes, and how it leaves when closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include "CallLogReader.h"
#include "Process.h"
#include "UploadEnds.h"
#include "X11Session.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kTitle = "Tolvex Send Data";

using testing_standin::LoggedCall;

std::vector<LoggedCall> ReadLog(const std::string& path) {
    return testing_standin::ReadCallLog(path);
}

// The program's environment for a run: `env` plus what a sanitizer build of it
// must overlook in the system's libraries, which are not built with sanitizers
// (see lsan.supp; ThreadSanitizer leaves the accesses of calls made from them).
std::map<std::string, std::string> ProgramEnvironment(std::map<std::string, std::string> env) {
    env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" TOLVEX_LSAN_SUPPRESSIONS;
    const char* tsan = std::getenv("TSAN_OPTIONS");
    env["TSAN_OPTIONS"] = std::string(tsan ? tsan : "") + " ignore_noninstrumented_modules=1";
    env["DBUS_SESSION_BUS_ADDRESS"] = kNoSessionBus;
    env["DBUS_SYSTEM_BUS_ADDRESS"] = kNoSystemBus;
    return env;
}

// Each function once, in order, all on one thread.
void ExpectOneCycle(const std::vector<LoggedCall>& calls) {
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "checkApi");
    EXPECT_EQ(calls[1].function, "getInformation");
    EXPECT_EQ(calls[2].function, "sendData");
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    EXPECT_EQ(calls[1].thread, calls[2].thread);
}

// A file of the process's own in the temporary directory.
std::string TemporaryFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("tolvex-" + name + "-" + std::to_string(getpid())))
        .string();
}

class ProgramRun : public ::testing::Test {
protected:
    static constexpr int kUploadMs = 3000;

    void SetUp() override {
        log = TemporaryFile("calls.log");
        std::remove(log.c_str());
    }
    void TearDown() override {
        std::remove(log.c_str());
        if (!scenario.empty()) std::remove(scenario.c_str());
    }

    std::unique_ptr<Process> Start(const std::string& scenario,
                                   std::map<std::string, std::string> env) {
        env["POSAPI_STANDIN"] = scenario;
        env["POSAPI_STANDIN_LOG"] = log;
        return std::make_unique<Process>(std::vector<std::string>{TOLVEX_PROGRAM},
                                         ProgramEnvironment(env));
    }
    // A scenario file whose upload returns after kUploadMs: accepted (the
    // receipts are sent) or refused.
    const std::string& SlowUpload(bool accepted = true) {
        scenario = TemporaryFile("slow-upload.json");
        std::ofstream(scenario) << R"({"sendData": {"reply": )"
                                << (accepted ? R"({"success": true})"
                                             : R"({"success": false, "errorCode": 104})")
                                << R"(, "delayMs": )" << kUploadMs << "}}";
        return scenario;
    }
    // Waits until the job has made its upload call.
    bool WaitForUpload() {
        for (int i = 0; i < 1000; ++i) {
            const auto calls = ReadLog(log);
            if (!calls.empty() && calls.back().function == "sendData") return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // One cycle whose slow upload returned: the program did not cut it off.
    void ExpectUploadFinished() {
        const auto calls = ReadLog(log);
        ExpectOneCycle(calls);
        ASSERT_FALSE(calls.empty());
        ASSERT_TRUE(calls.back().returned) << "the program ended before the upload returned";
        EXPECT_GE(*calls.back().returned - calls.back().started, kUploadMs * 1000LL);
    }

    std::string log;
    std::string scenario;
};

// --- Cycles that succeed: the program ends by itself with status 0. ---

class SucceedingScenario : public ProgramRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(SucceedingScenario, EndsByItselfWithStatusZero) {
    auto program = Start(GetParam(), {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(program->WaitFor(30s), 0);
    const auto calls = ReadLog(log);
    ExpectOneCycle(calls);
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back().returned) << "the upload was cut off";
}

INSTANTIATE_TEST_SUITE_P(Program, SucceedingScenario,
                         ::testing::Values("healthy", "instant", "info-fails", "database-problem"));

// --- Cycles that fail: the window waits for the user, then status 1. ---

class X11Program : public ProgramRun {
protected:
    static void SetUpTestSuite() { x11 = new X11Session; }
    static void TearDownTestSuite() {
        delete x11;
        x11 = nullptr;
    }
    void SetUp() override {
        ProgramRun::SetUp();
        if (!x11->Available()) GTEST_SKIP() << "no Xvfb with openbox";
    }
    std::unique_ptr<Process> StartOnDisplay(const std::string& scenario) {
        return Start(scenario, {{"DISPLAY", x11->Display()}, {"QT_QPA_PLATFORM", "xcb"}});
    }
    // Waits a moment for the program's window to go.
    bool WaitUntilWindowGone() {
        for (int i = 0; i < 200; ++i) {
            if (!x11->WaitForWindow(kTitle, 0)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    static X11Session* x11;
};
X11Session* X11Program::x11 = nullptr;

class FailingScenario : public X11Program, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingScenario, StaysOpenUntilClosedThenEndsWithStatusOne) {
    auto program = StartOnDisplay(GetParam());
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    EXPECT_FALSE(program->WaitFor(1s)) << "a failed cycle must wait for the user";

    x11->RequestClose(*window);
    EXPECT_EQ(program->WaitFor(20s), 1);
    ExpectOneCycle(ReadLog(log));
}

INSTANTIATE_TEST_SUITE_P(Program, FailingScenario,
                         ::testing::Values("upload-refused", "check-fails", "upload-fails",
                                           "no-internet", "crash", "abort", "unterminated",
                                           "null-reply", "not-json"));

TEST_F(X11Program, CloseButtonEndsFailedCycleWithStatusOne) {
    auto program = StartOnDisplay("upload-refused");
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    // The centre of btnClose, at the right of the status band; clicks that
    // come before the button shows land on the status text and do nothing.
    const std::string target = std::to_string(*window);
    std::optional<int> status;
    for (int attempt = 0; attempt < 100 && !status; ++attempt) {
        Process click({"xdotool", "mousemove", "--window", target, "571", "211", "click", "1"},
                      {{"DISPLAY", x11->Display()}});
        click.WaitFor(5s);
        status = program->WaitFor(200ms);
    }
    EXPECT_EQ(status, 1);
}

// A close request while the upload runs takes the window away at once, but
// the program ends only after the upload has returned, with the status of
// what happened to the receipts: the window's close changes only what the
// user saw.
class CloseDuringUpload : public X11Program, public ::testing::WithParamInterface<UploadEnd> {};

TEST_P(CloseDuringUpload, WaitsForTheUploadThenEndsWithItsStatus) {
    auto program = StartOnDisplay(SlowUpload(GetParam().accepted));
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    x11->RequestClose(*window);
    EXPECT_TRUE(WaitUntilWindowGone()) << "the window goes at once";
    EXPECT_TRUE(program->Running()) << "the program waits for the upload";

    EXPECT_EQ(program->WaitFor(30s), GetParam().status);
    ExpectUploadFinished();
}

INSTANTIATE_TEST_SUITE_P(Program, CloseDuringUpload, ::testing::ValuesIn(kUploadEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGTERM (the session ending, a service manager), SIGINT and SIGHUP close the
// window the same way; a second signal does not cut the upload either, and
// the receipts sent make status 0.
class CloseSignal : public X11Program, public ::testing::WithParamInterface<int> {};

TEST_P(CloseSignal, DuringUploadClosesTheWindowAndTheUploadFinishes) {
    auto program = StartOnDisplay(SlowUpload());
    ASSERT_TRUE(x11->WaitForWindow(kTitle, 20000));
    ASSERT_TRUE(WaitForUpload());
    kill(program->Id(), GetParam());
    EXPECT_TRUE(WaitUntilWindowGone()) << "the window goes at once";
    kill(program->Id(), GetParam());
    EXPECT_TRUE(program->Running()) << "the program waits for the upload";

    EXPECT_EQ(program->WaitFor(30s), 0) << "the receipts were sent";
    ExpectUploadFinished();
}

INSTANTIATE_TEST_SUITE_P(Program, CloseSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A library writing to a dropped connection gets an error, and the program
// goes on.
TEST_F(ProgramRun, SigpipeInsideTheLibraryEndsNothing) {
    auto program = Start("sigpipe", {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(program->WaitFor(30s), 0);
    const auto calls = ReadLog(log);
    ExpectOneCycle(calls);
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back().returned);
}

// The display goes away during the upload (the X server ends, a remote
// display is lost): the program waits for the upload, then ends with the
// status of what happened to the receipts.
class DisplayLost : public ProgramRun, public ::testing::WithParamInterface<UploadEnd> {};

TEST_P(DisplayLost, DuringUploadTheUploadFinishes) {
    X11Session display;
    if (!display.Available()) GTEST_SKIP() << "no Xvfb with openbox";
    auto program = Start(SlowUpload(GetParam().accepted),
                         {{"DISPLAY", display.Display()}, {"QT_QPA_PLATFORM", "xcb"}});
    ASSERT_TRUE(display.WaitForWindow(kTitle, 20000));
    ASSERT_TRUE(WaitForUpload());
    display.KillServer();

    EXPECT_EQ(program->WaitFor(30s), GetParam().status);
    ExpectUploadFinished();
}

INSTANTIATE_TEST_SUITE_P(Program, DisplayLost, ::testing::ValuesIn(kUploadEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- One run at a time ---

// A second start while a run uploads calls no library function, brings the
// running window to the front with the focus and ends at once with status 2.
TEST_F(X11Program, SecondStartRaisesTheRunningWindowAndEndsWithStatusTwo) {
    auto first = StartOnDisplay(SlowUpload());
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    const auto cover = x11->FocusedMaximisedWindow();
    ASSERT_TRUE(cover) << "another program's window should have the focus";

    auto second = StartOnDisplay("instant");
    EXPECT_EQ(second->WaitFor(30s), 2);
    EXPECT_EQ(ReadLog(log).size(), 3u) << "the second run called the library";
    bool raised = false;
    for (int i = 0; i < 250 && !raised; ++i) {
        raised = x11->TopWindow() == *window && x11->ActiveWindow() == *window;
        if (!raised) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(raised) << "the running window was not brought to the front";
    x11->Destroy(*cover);

    EXPECT_EQ(first->WaitFor(30s), 0);
    ExpectUploadFinished();
}

// The guard goes with its run, however the run ends.
TEST_F(ProgramRun, KilledRunLeavesNoGuardBehind) {
    auto first = Start(SlowUpload(), {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(WaitForUpload());
    kill(first->Id(), SIGKILL);
    EXPECT_EQ(first->WaitFor(10s), -SIGKILL);

    std::remove(log.c_str());
    auto next = Start("instant", {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(next->WaitFor(30s), 0);
    ExpectOneCycle(ReadLog(log));
}

// --- A start that cannot open a window says why, in one line ---

struct NoWindow {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> unset;
    const char* reason;  // part of the line
};

void PrintTo(const NoWindow& start, std::ostream* out) {
    *out << start.name;
}

class CannotStart : public ProgramRun, public ::testing::WithParamInterface<NoWindow> {};

TEST_P(CannotStart, SaysWhyInOneLineAndEndsWithStatusOne) {
    const std::string errors = TemporaryFile("stderr.txt");
    std::map<std::string, std::string> env = GetParam().env;
    env["POSAPI_STANDIN"] = "instant";
    env["POSAPI_STANDIN_LOG"] = log;
    Process program({TOLVEX_PROGRAM}, ProgramEnvironment(env), GetParam().unset, errors);
    EXPECT_EQ(program.WaitFor(30s), 1);

    const std::string said = ReadFile(errors);
    std::remove(errors.c_str());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("tolvex-send-data: cannot open its window: ", 0), 0u) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_TRUE(ReadLog(log).empty()) << "no library function is called";
}

const std::vector<std::string> kDisplaySettings = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                                   "QT_QPA_PLATFORM"};

INSTANTIATE_TEST_SUITE_P(
    Program, CannotStart,
    ::testing::Values(NoWindow{"NoDisplay", {}, kDisplaySettings, "(DISPLAY is not set)"},
                      NoWindow{"DisplayNotThere",
                               {{"DISPLAY", ":4093"}, {"QT_QPA_PLATFORM", "xcb"}},
                               {},
                               "could not connect to display :4093"},
                      NoWindow{
                          "NoSuchPlatform", {{"QT_QPA_PLATFORM", "nonesuch"}}, {}, "\"nonesuch\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a window manager X11 never activates the window; the cycle must
// start all the same, once.
TEST_F(ProgramRun, CycleRunsAlsoWhenTheWindowIsNeverActivated) {
    X11Session bare(/*withWindowManager=*/false);
    if (!bare.Available()) GTEST_SKIP() << "no Xvfb";
    auto program = Start("instant", {{"DISPLAY", bare.Display()}, {"QT_QPA_PLATFORM", "xcb"}});
    EXPECT_EQ(program->WaitFor(30s), 0);
    ExpectOneCycle(ReadLog(log));
}

// --- Placement: the frame's bottom-right corner at the work area's. ---

class Placement : public ::testing::TestWithParam<X11Session::Edge> {};

TEST_P(Placement, FrameSitsInTheWorkAreaCornerBesideAPanel) {
    X11Session x11;
    if (!x11.Available()) GTEST_SKIP() << "no Xvfb with openbox";
    x11.ReservePanel(GetParam(), GetParam() == X11Session::Edge::Bottom ? 40 : 64);
    const Rect workArea = x11.WorkArea();
    ASSERT_TRUE(GetParam() == X11Session::Edge::Bottom ? workArea.height == 768 - 40
                                                       : workArea.width == 1024 - 64)
        << workArea.x << "," << workArea.y << " " << workArea.width << "x" << workArea.height;

    Process program({TOLVEX_PROGRAM}, ProgramEnvironment({{"DISPLAY", x11.Display()},
                                                          {"QT_QPA_PLATFORM", "xcb"},
                                                          {"POSAPI_STANDIN", "upload-refused"}}));
    const auto window = x11.WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    // The window manager frames the window after it is shown; the program
    // then places it once more.
    Rect frame;
    for (int i = 0; i < 250; ++i) {
        frame = x11.FrameOf(*window);
        if (frame.Right() == workArea.Right() && frame.Bottom() == workArea.Bottom()) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(frame.Right(), workArea.Right());
    EXPECT_EQ(frame.Bottom(), workArea.Bottom());
    EXPECT_GT(frame.width, 612) << "measured on the frame, not the client area";
    EXPECT_GT(frame.height, 233) << "measured on the frame, not the client area";
    // Still there a moment later: nothing moves it again.
    std::this_thread::sleep_for(300ms);
    const Rect later = x11.FrameOf(*window);
    EXPECT_EQ(later.Right(), workArea.Right());
    EXPECT_EQ(later.Bottom(), workArea.Bottom());

    // Its own taskbar entry: not marked as belonging to another window.
    EXPECT_FALSE(x11.StringProperty(*window, "WM_TRANSIENT_FOR"));
    x11.RequestClose(*window);
    EXPECT_EQ(program.WaitFor(20s), 1);
}

INSTANTIATE_TEST_SUITE_P(Program, Placement,
                         ::testing::Values(X11Session::Edge::Bottom, X11Session::Edge::Right),
                         [](const auto& info) {
                             return info.param == X11Session::Edge::Bottom ? "PanelAtBottom"
                                                                           : "PanelAtRight";
                         });

}  // namespace
