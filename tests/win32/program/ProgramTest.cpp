// The Windows program under Wine, started as a user starts it, against the
// stand-in PosAPI.dll: how each scenario ends, which library calls it makes,
// how it leaves when closed, where its window stands, and a second start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Process.h"
#include "UploadEnds.h"
#include "X11Session.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kTitle = "Tolvex Send Data";

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One event of the stand-in's log: a call's start or its return.
struct Event {
    std::string function;
    bool start = true;
    std::string thread;
    long long microseconds = 0;
};

// Lines "<function> <start|return> <thread> <microseconds>"; a log of the
// library's first form, without the event, has starts only.
std::vector<Event> ReadLog(const std::string& path) {
    std::vector<Event> events;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() == 4) {
            events.push_back({words[0], words[1] == "start", words[2], std::stoll(words[3])});
        } else if (words.size() == 3) {
            events.push_back({words[0], true, words[1], std::stoll(words[2])});
        }
    }
    return events;
}

std::vector<Event> Starts(const std::vector<Event>& events) {
    std::vector<Event> starts;
    for (const Event& event : events)
        if (event.start) starts.push_back(event);
    return starts;
}

long long NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Each function once, in order, all on one thread.
void ExpectOneCycle(const std::vector<Event>& events) {
    const std::vector<Event> calls = Starts(events);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "checkApi");
    EXPECT_EQ(calls[1].function, "getInformation");
    EXPECT_EQ(calls[2].function, "sendData");
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    EXPECT_EQ(calls[1].thread, calls[2].thread);
    for (const Event& event : events) EXPECT_EQ(event.thread, calls[0].thread);
}

// A path of this machine as the Windows program must be given it.
std::string WindowsPath(const std::string& path) {
    return "Z:" + path;
}

class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = new std::string(ReadFile(Setting("TOLVEX_WINE_STATE") + "/display"));
        while (!display->empty() && display->back() == '\n') display->pop_back();
        x11 = X11Session::Attach(*display).release();
    }
    static void TearDownTestSuite() {
        delete x11;
        delete display;
    }
    void SetUp() override {
        ASSERT_TRUE(x11->Available()) << "no display; run under CTest's wine fixture";
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/') c = '-';
        const auto base = std::filesystem::temp_directory_path() /
                          ("tolvex-win32-" + std::to_string(getpid()) + "-" + test);
        log = base.string() + ".log";
        scenarioFile = base.string() + ".json";
        std::remove(log.c_str());
    }
    void TearDown() override {
        std::remove(log.c_str());
        std::remove(scenarioFile.c_str());
    }

    // Through the tests' Wine runner, which starts the program again when
    // Wine could not load it.
    std::unique_ptr<Process> Start(const std::string& scenario) {
        return std::make_unique<Process>(
            std::vector<std::string>{Setting("TOLVEX_WINE_RUN"), Setting("TOLVEX_PROGRAM")},
            std::map<std::string, std::string>{{"DISPLAY", *display},
                                               {"POSAPI_STANDIN", scenario},
                                               {"POSAPI_STANDIN_LOG", WindowsPath(log)}});
    }
    // A scenario of the stand-in whose upload returns after `uploadMs`:
    // accepted (the receipts are sent) or refused.
    std::string SlowUpload(int uploadMs, bool accepted) {
        std::ofstream(scenarioFile)
            << R"({"sendData": {"reply": )"
            << (accepted ? R"({"success": true})" : R"({"success": false, "errorCode": 104})")
            << R"(, "delayMs": )" << uploadMs << "}}";
        return WindowsPath(scenarioFile);
    }
    // Waits until the library has returned from the upload call.
    bool WaitForUploadReturn() {
        for (int i = 0; i < 2000; ++i) {
            for (const Event& event : ReadLog(log))
                if (event.function == "sendData" && !event.start) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Waits until the job has made its upload call.
    bool WaitForUpload() {
        for (int i = 0; i < 2000; ++i) {
            const auto calls = Starts(ReadLog(log));
            if (!calls.empty() && calls.back().function == "sendData") return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool WaitUntilGone() {
        for (int i = 0; i < 300; ++i) {
            if (!x11->WaitForWindow(kTitle, 0)) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Asks the program's window to close as the Task Scheduler does at a
    // task's time limit: WM_CLOSE, posted by another Windows program.
    void CloseAtTimeLimit() {
        Process postClose({Setting("TOLVEX_WINE_RUN"), Setting("TOLVEX_POST_CLOSE")},
                          {{"DISPLAY", *display}});
        EXPECT_EQ(postClose.WaitFor(30s), 0) << "no window of the program to ask";
    }
    // Asks the window to close, as the desktop does; Wine passes it on as a
    // close request of the system's.
    void RequestClose() {
        if (const auto window = x11->WaitForWindow(kTitle, 5000)) x11->RequestClose(*window);
    }

    static std::string* display;
    static X11Session* x11;
    std::string log;
    std::string scenarioFile;
};
std::string* Program::display = nullptr;
X11Session* Program::x11 = nullptr;

// --- Every built-in scenario as it ends ---

struct Ending {
    const char* scenario;
    bool sent;  // ends by itself with 0; otherwise waits for the user, then 1
};

class Scenario : public Program, public ::testing::WithParamInterface<Ending> {};

TEST_P(Scenario, EndsWithItsExitStatusAfterOneCycle) {
    auto program = Start(GetParam().scenario);
    if (GetParam().sent) {
        EXPECT_EQ(program->WaitFor(60s), 0);
    } else {
        ASSERT_TRUE(x11->WaitForWindow(kTitle, 60000));
        ASSERT_TRUE(WaitForUpload());
        EXPECT_FALSE(program->WaitFor(1s)) << "a failed cycle waits for the user";
        RequestClose();
        EXPECT_EQ(program->WaitFor(30s), 1);
    }
    ExpectOneCycle(ReadLog(log));
}

INSTANTIATE_TEST_SUITE_P(
    Program, Scenario,
    ::testing::Values(Ending{"healthy", true}, Ending{"instant", true}, Ending{"info-fails", true},
                      Ending{"database-problem", true}, Ending{"upload-refused", false},
                      Ending{"check-fails", false}, Ending{"upload-fails", false},
                      Ending{"no-internet", false}, Ending{"crash", false}, Ending{"abort", false},
                      Ending{"unterminated", false}, Ending{"null-reply", false},
                      Ending{"not-json", false}),
    [](const auto& info) {
        std::string name = info.param.scenario;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

// --- Closing ---

TEST_F(Program, CloseButtonEndsAFailedCycleWithStatusOne) {
    auto program = Start("upload-refused");
    const auto window = x11->WaitForWindow(kTitle, 60000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    // The centre of btnClose (client 571, 211) within the frame Windows draws.
    const Rect frame = x11->FrameOf(*window);
    const int border = (frame.width - 612) / 2;
    const int captionBottom = frame.height - 233 - border;
    const std::string x = std::to_string(border + 571), y = std::to_string(captionBottom + 211);
    std::optional<int> status;
    // Clicks before the button shows land on the status text and do nothing.
    for (int attempt = 0; attempt < 50 && !status; ++attempt) {
        Process click(
            {"xdotool", "mousemove", "--window", std::to_string(*window), x, y, "click", "1"},
            {{"DISPLAY", *display}});
        click.WaitFor(5s);
        status = program->WaitFor(300ms);
    }
    EXPECT_EQ(status, 1);
}

// A close request while the upload runs takes the window away at once, but
// the program ends only after the upload has returned, with the status of
// what happened to the receipts: the close changes only what the user saw.
class CloseDuringUpload : public Program, public ::testing::WithParamInterface<UploadEnd> {};

TEST_P(CloseDuringUpload, WaitsForTheUploadThenEndsWithItsStatus) {
    constexpr int kUploadMs = 3000;
    auto program = Start(SlowUpload(kUploadMs, GetParam().accepted));
    ASSERT_TRUE(x11->WaitForWindow(kTitle, 60000));
    ASSERT_TRUE(WaitForUpload());
    RequestClose();
    EXPECT_TRUE(WaitUntilGone()) << "the window goes at once";
    EXPECT_TRUE(program->Running()) << "the program waits for the upload";

    EXPECT_EQ(program->WaitFor(30s), GetParam().status);
    const long long ended = NowMicroseconds();
    const auto events = ReadLog(log);
    ExpectOneCycle(events);
    const auto calls = Starts(events);
    ASSERT_FALSE(calls.empty());
    EXPECT_GE(ended - calls.back().microseconds, kUploadMs * 1000LL)
        << "the program ended before the upload returned";
    if (events.back().function == "sendData" && !events.back().start) {
        EXPECT_LE(events.back().microseconds, ended);
    }
}

INSTANTIATE_TEST_SUITE_P(Program, CloseDuringUpload, ::testing::ValuesIn(kUploadEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The Task Scheduler's time limit ---

// At the task's time limit the Task Scheduler posts WM_CLOSE and, since the
// task allows no hard termination, forces nothing after it. A failed window
// gives way at once, so that the next hour's run can try again; an upload in
// progress (the stand-in's slow-upload, 8 s) is waited for to its end.
TEST_F(Program, TimeLimitClosesAFailedWindowAtOnce) {
    auto program = Start("upload-refused");
    ASSERT_TRUE(x11->WaitForWindow(kTitle, 60000));
    ASSERT_TRUE(WaitForUploadReturn());
    EXPECT_FALSE(program->WaitFor(1s)) << "a failed cycle waits for the user";

    CloseAtTimeLimit();
    // A loaded machine may take Wine many seconds to end a process; without
    // the close, the window would wait for the user for good.
    EXPECT_EQ(program->WaitFor(60s), 1);
    EXPECT_TRUE(WaitUntilGone());
    ExpectOneCycle(ReadLog(log));
}

TEST_F(Program, TimeLimitDuringAnUploadWaitsForItsEnd) {
    auto program = Start("slow-upload");
    ASSERT_TRUE(x11->WaitForWindow(kTitle, 60000));
    ASSERT_TRUE(WaitForUpload());

    CloseAtTimeLimit();
    EXPECT_TRUE(WaitUntilGone()) << "the window goes at once";
    EXPECT_TRUE(program->Running()) << "the program waits for the upload";
    EXPECT_EQ(program->WaitFor(60s), 0) << "the upload sent the receipts";
    const auto events = ReadLog(log);
    ExpectOneCycle(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().function, "sendData");
    EXPECT_FALSE(events.back().start) << "the upload returned before the program ended";
}

// --- A failed cycle behind another program ---

// What `xprop` says of a window's property (or of the root's, with no window).
std::string XProperty(const std::string& display, const std::string& window,
                      const std::string& name, const std::string& path) {
    const std::string which = window.empty() ? "-root" : "-id " + window;
    Process xprop({"sh", "-c", "xprop " + which + " " + name + " >'" + path + "' 2>&1"},
                  {{"DISPLAY", display}});
    xprop.WaitFor(5s);
    return ReadFile(path);
}

// The failure comes while the user works in another program: the window
// leaves the keyboard and the top of the stack to it. (It asks for attention
// with FlashWindowEx, which Wine 8 does not pass on to the window manager:
// no demands-attention state shows on the X window, so that is not seen here.)
TEST_F(Program, FailureBehindAnotherProgramLeavesItTheKeyboard) {
    constexpr int kUploadMs = 1000;
    std::ofstream(scenarioFile) << R"({"sendData": {"fault": "throw", "message": "refused", )"
                                << R"("delayMs": )" << kUploadMs << "}}";
    auto program = Start(WindowsPath(scenarioFile));
    const auto window = x11->WaitForWindow(kTitle, 60000);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForUpload());
    const auto cover = x11->FocusedMaximisedWindow();
    ASSERT_TRUE(cover);
    std::this_thread::sleep_for(std::chrono::milliseconds(kUploadMs) + 1500ms);  // failed by now

    std::ostringstream coverId;
    coverId << "0x" << std::hex << *cover;
    const std::string state = scenarioFile + ".state";
    EXPECT_NE(XProperty(*display, "", "_NET_ACTIVE_WINDOW", state).find(coverId.str()),
              std::string::npos)
        << "the other program keeps the keyboard";
    EXPECT_EQ(x11->TopWindow(), cover) << "and stays on top";
    std::remove(state.c_str());
    x11->Destroy(*cover);
    RequestClose();
    EXPECT_EQ(program->WaitFor(30s), 1);
}

// --- One run at a time ---

TEST_F(Program, SecondStartRaisesTheRunningWindowAndEndsWithStatusTwo) {
    auto first = Start("upload-refused");
    ASSERT_TRUE(x11->WaitForWindow(kTitle, 60000));
    ASSERT_TRUE(WaitForUpload());

    auto second = Start("instant");
    EXPECT_EQ(second->WaitFor(30s), 2);
    EXPECT_EQ(Starts(ReadLog(log)).size(), 3u) << "the second start called no library function";
    EXPECT_TRUE(first->Running());

    RequestClose();
    EXPECT_EQ(first->WaitFor(30s), 1);
    // The guard goes with the run: the next start runs its cycle.
    std::remove(log.c_str());
    EXPECT_EQ(Start("instant")->WaitFor(60s), 0);
    ExpectOneCycle(ReadLog(log));
}

// --- Placement: the frame's bottom-right corner at the work area's ---

class Placement : public Program, public ::testing::WithParamInterface<X11Session::Edge> {};

TEST_P(Placement, FrameSitsInTheWorkAreaCornerBesideAPanel) {
    // The panel is this connection's: it goes when the test ends.
    auto panelOwner = X11Session::Attach(*display);
    ASSERT_TRUE(panelOwner->Available());
    const bool bottom = GetParam() == X11Session::Edge::Bottom;
    panelOwner->ReservePanel(GetParam(), bottom ? 40 : 64);
    const Rect workArea = panelOwner->WorkArea();
    ASSERT_TRUE(bottom ? workArea.height == 768 - 40 : workArea.width == 1024 - 64);

    auto program = Start("upload-refused");
    const auto window = x11->WaitForWindow(kTitle, 60000);
    ASSERT_TRUE(window);
    Rect frame;
    for (int i = 0; i < 250; ++i) {
        frame = x11->FrameOf(*window);
        if (frame.Right() == workArea.Right() && frame.Bottom() == workArea.Bottom()) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(frame.Right(), workArea.Right());
    EXPECT_EQ(frame.Bottom(), workArea.Bottom());
    EXPECT_GT(frame.width, 612) << "measured on the frame, not the client area";
    EXPECT_GT(frame.height, 233) << "measured on the frame, not the client area";
    EXPECT_FALSE(x11->StringProperty(*window, "WM_TRANSIENT_FOR")) << "its own taskbar entry";

    ASSERT_TRUE(WaitForUpload());
    RequestClose();
    EXPECT_EQ(program->WaitFor(30s), 1);
}

INSTANTIATE_TEST_SUITE_P(Program, Placement,
                         ::testing::Values(X11Session::Edge::Bottom, X11Session::Edge::Right),
                         [](const auto& info) {
                             return info.param == X11Session::Edge::Bottom ? "PanelAtBottom"
                                                                           : "PanelAtRight";
                         });

}  // namespace
