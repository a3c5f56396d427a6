// The built program against the stand-in library: how each scenario ends,
// which library calls it makes, and how it leaves when closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CallLogReader.h"
#include "Process.h"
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

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        log = (std::filesystem::temp_directory_path() /
               ("tolvex-calls-" + std::to_string(getpid()) + ".log"))
                  .string();
        std::remove(log.c_str());
    }
    void TearDown() override { std::remove(log.c_str()); }

    std::unique_ptr<Process> Start(const std::string& scenario,
                                   std::map<std::string, std::string> env) {
        env["POSAPI_STANDIN"] = scenario;
        env["POSAPI_STANDIN_LOG"] = log;
        return std::make_unique<Process>(std::vector<std::string>{TOLVEX_PROGRAM},
                                         ProgramEnvironment(env));
    }

    std::string log;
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
    // Waits until the job has made its upload call.
    bool WaitForUpload() {
        for (int i = 0; i < 1000; ++i) {
            const auto calls = ReadLog(log);
            if (!calls.empty() && calls.back().function == "sendData") return true;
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
// the program ends only after the upload has returned.
TEST_F(X11Program, CloseDuringUploadWaitsForTheUploadThenEndsWithStatusOne) {
    constexpr int kUploadMs = 3000;
    const std::string scenario = (std::filesystem::temp_directory_path() /
                                  ("tolvex-slow-upload-" + std::to_string(getpid()) + ".json"))
                                     .string();
    std::ofstream(scenario) << R"({"sendData": {"reply": {"success": true}, "delayMs": )"
                            << kUploadMs << "}}";

    auto program = StartOnDisplay(scenario);
    const auto window = x11->WaitForWindow(kTitle, 20000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    x11->RequestClose(*window);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = !x11->WaitForWindow(kTitle, 0);
        if (!gone) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone) << "the window goes at once";
    EXPECT_TRUE(program->Running()) << "the program waits for the upload";

    EXPECT_EQ(program->WaitFor(30s), 1);
    const auto calls = ReadLog(log);
    ExpectOneCycle(calls);
    ASSERT_FALSE(calls.empty());
    ASSERT_TRUE(calls.back().returned) << "the program ended before the upload returned";
    EXPECT_GE(*calls.back().returned - calls.back().started, kUploadMs * 1000LL);
    std::remove(scenario.c_str());
}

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
