// The real window running real send cycles against the stand-in PosAPI.dll:
// what the user sees at the end of each scenario, and the window's lifecycle.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Main.h"
#include "ScenarioOutcomes.h"
#include "SingleRun.h"
#include "StandInControl.h"
#include "WindowTestSupport.h"
#include "form/FormDesign.h"
#include "form/RunGuard.h"
#include "form/UiThreadView.h"

namespace {

using Functions = std::vector<std::string>;
const Functions kOneCycle{"checkApi", "getInformation", "sendData"};
constexpr COLORREF kRed = RGB(255, 0, 0);
using scenario_outcomes::kSent;
const char16_t kNormal[] = u"Хэвийн";

using scenario_outcomes::Outcome;

// The scenarios that both windows are tried with, and the slower ones.
std::vector<Outcome> AllScenarios() {
    std::vector<Outcome> all(std::begin(scenario_outcomes::kOutcomes),
                             std::end(scenario_outcomes::kOutcomes));
    all.push_back({"healthy", true, kSent, false, true, {kNormal, kNormal, kNormal}});
    all.push_back({"slow-upload", true, kSent, false, true, {kNormal, kNormal, kNormal}});
    return all;
}

std::string NameOf(const ::testing::TestParamInfo<Outcome>& info) {
    std::string name = info.param.scenario;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class Cycle {
public:
    explicit Cycle(testing_standin::StandInControl library) : library(std::move(library)) {
        form = std::make_unique<TForm1>();
        form->Show();
    }
    // Until the window closed itself or shows its close button.
    bool WaitForOutcome() {
        return PumpUntil(
            [&] { return !IsWindow(form->Handle()) || IsWindowVisible(form->btnClose); });
    }

    testing_standin::StandInControl library;
    std::unique_ptr<TForm1> form;
};

class Scenario : public ::testing::TestWithParam<Outcome> {};

TEST_P(Scenario, EndsAsTheUserShouldSeeIt) {
    const Outcome& expected = GetParam();
    Cycle cycle{testing_standin::StandInControl(expected.scenario)};
    TForm1& form = *cycle.form;
    ASSERT_TRUE(cycle.WaitForOutcome());

    EXPECT_EQ(!IsWindow(form.Handle()), expected.closes);
    EXPECT_EQ(form.CycleSucceeded(), expected.closes);
    EXPECT_EQ(form.View()->ReceiptsSent(), expected.closes) << "what the exit status says";
    EXPECT_FALSE(form.ActivityIndicator1->Active());
    ASSERT_TRUE(form.LTask);
    EXPECT_EQ(form.LTask->Cancelled(), expected.closes) << "marked only on success";

    const std::u16string& status = form.FullText(form.lblStatus);
    if (expected.status) {
        EXPECT_EQ(status, expected.status);
    } else {
        EXPECT_FALSE(status.empty());
        EXPECT_NE(status, design::kWaitingText);
    }
    EXPECT_EQ(form.StatusColour() == kRed, expected.red);

    for (HWND label :
         {form.cxLabel1, form.cxLabel2, form.cxLabel3, form.cxLabel4, form.cxLabel8, form.cxLabel9})
        EXPECT_EQ(!form.FullText(label).empty(), expected.informationShown);
    if (expected.informationShown) {
        EXPECT_EQ(form.FullText(form.cxLabel1), u"5012345");
        EXPECT_EQ(form.FullText(form.cxLabel3), u"100004217");
        EXPECT_EQ(form.FullText(form.cxLabel9), u"4963");
        EXPECT_EQ(form.FullText(form.cxLabel8), u"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db");
    }
    const HWND health[] = {form.cxLabel5, form.cxLabel6, form.cxLabel7};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.FullText(health[i]), expected.health[i] ? expected.health[i] : u"") << i;

    if (!expected.closes) {
        EXPECT_TRUE(IsWindowVisible(form.Handle()));
        EXPECT_EQ(RectIn(form.Handle(), form.lblStatus), (layout::Rect{0, 189, 531, 44}));
    }
    cycle.form.reset();  // waits for the job
    EXPECT_EQ(cycle.library.CalledFunctions(), kOneCycle);
}

INSTANTIATE_TEST_SUITE_P(Window, Scenario, ::testing::ValuesIn(AllScenarios()), NameOf);

TEST(WindowLifecycle, OneCycleOnOneWorkerThreadHoweverOftenActivated) {
    Cycle cycle{testing_standin::StandInControl("upload-refused")};
    ASSERT_TRUE(cycle.WaitForOutcome());
    const PoolTask* task = cycle.form->LTask.get();
    const std::u16string status = cycle.form->FullText(cycle.form->lblStatus);

    // Another window takes the focus, then this one gets it back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    PumpFor(100);
    SetForegroundWindow(cycle.form->Handle());
    SendMessageW(cycle.form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    PumpFor(100);
    DestroyWindow(other);

    EXPECT_EQ(cycle.form->LTask.get(), task);
    EXPECT_TRUE(IsWindowVisible(cycle.form->btnClose));
    EXPECT_EQ(cycle.form->FullText(cycle.form->lblStatus), status);
    cycle.form.reset();
    const auto calls = cycle.library.Calls();
    ASSERT_EQ(cycle.library.CalledFunctions(), kOneCycle);
    EXPECT_EQ(calls[0].thread, calls[1].thread);
    EXPECT_EQ(calls[1].thread, calls[2].thread);
    EXPECT_NE(calls[0].thread, testing_standin::ThisThreadId()) << "never on the UI thread";
}

// What a second start does to the running window, also when it was minimised
// or another window had the focus: brings it back to the front.
TEST(WindowLifecycle, SecondStartBringsTheRunningWindowToTheFront) {
    Cycle cycle{testing_standin::StandInControl("upload-refused")};
    ASSERT_TRUE(cycle.WaitForOutcome());
    HWND window = cycle.form->Handle();
    const std::string guard = run_guard::NameFor("C:\\TOLVEX\\POSAPI.DLL");
    MarkAsRunningWindow(window, guard);
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    // A second terminal's start on the same computer leaves this window be.
    SetForegroundWindow(other);
    PumpFor(100);
    RaiseRunningWindow(run_guard::NameFor("D:\\TOLVEX\\POSAPI.DLL"));
    PumpFor(100);
    EXPECT_NE(GetForegroundWindow(), window) << "another library's run";
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "behind another window");
        if (minimised) ShowWindow(window, SW_MINIMIZE);
        SetForegroundWindow(other);
        PumpFor(100);
        ASSERT_NE(GetForegroundWindow(), window);

        RaiseRunningWindow(guard);
        PumpFor(100);
        EXPECT_EQ(GetForegroundWindow(), window);
        EXPECT_FALSE(IsIconic(window));
    }
    DestroyWindow(other);
}

// After a failure the close button has the keyboard: at once where the window
// is active, and once the user activates it where another program had it.
TEST(WindowLifecycle, FailedWindowGivesItsCloseButtonTheFocus) {
    for (const bool behindAnother : {false, true}) {
        SCOPED_TRACE(behindAnother ? "behind another program" : "active");
        Cycle cycle{testing_standin::StandInControl::WithFile(
            R"({"sendData": {"fault": "throw", "message": "refused", "delayMs": 500}})")};
        HWND window = cycle.form->Handle();
        ASSERT_TRUE(PumpUntil([&] { return cycle.library.CalledFunctions().size() == 3; }));
        HWND other = nullptr;
        if (behindAnother) {
            other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    200, 100, nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(other);
        } else {
            SetForegroundWindow(window);
        }
        PumpFor(50);
        ASSERT_TRUE(cycle.WaitForOutcome());
        PumpFor(50);
        if (behindAnother) {
            EXPECT_NE(GetFocus(), cycle.form->btnClose) << "the other program keeps the keyboard";
            SetForegroundWindow(window);
            PumpFor(100);
        }
        EXPECT_EQ(GetFocus(), cycle.form->btnClose);
        if (other) DestroyWindow(other);
    }
}

TEST(WindowLifecycle, CloseButtonClosesTheWindowAfterAFailedCycle) {
    Cycle cycle{testing_standin::StandInControl("upload-refused")};
    ASSERT_TRUE(cycle.WaitForOutcome());
    SendMessageW(cycle.form->btnClose, BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(cycle.form->Handle()); }, 5000));
    EXPECT_FALSE(cycle.form->CycleSucceeded());
}

// Return and Escape, through the window's keyboard handling as the program's
// message loop runs it: nothing while the cycle runs, a close once it failed,
// also with the focus on the close button.
TEST(WindowLifecycle, ReturnAndEscapeCloseAFailedWindowOnly) {
    struct Case {
        const char* name;
        WPARAM key;
        bool focusOnButton;
    };
    const Case cases[] = {{"Return", VK_RETURN, false},
                          {"Escape", VK_ESCAPE, false},
                          {"Return on the button", VK_RETURN, true},
                          {"Escape on the button", VK_ESCAPE, true}};
    for (const Case& key : cases) {
        SCOPED_TRACE(key.name);
        Cycle cycle{testing_standin::StandInControl::WithFile(
            R"({"sendData": {"fault": "throw", "message": "refused", "delayMs": 1000}})")};
        TForm1& form = *cycle.form;
        const auto press = [&] {
            HWND target =
                key.focusOnButton && IsWindowVisible(form.btnClose) ? form.btnClose : form.Handle();
            SetFocus(target);
            for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
                MSG typed = {target, message, key.key, 1, GetTickCount(), {}};
                if (!form.TranslateCommand(typed)) {
                    TranslateMessage(&typed);
                    DispatchMessageW(&typed);
                }
            }
            PumpFor(50);
        };
        ASSERT_TRUE(PumpUntil([&] { return cycle.library.CalledFunctions().size() == 3; }));
        press();
        EXPECT_TRUE(IsWindowVisible(form.Handle())) << "the cycle runs: nothing happens";
        EXPECT_TRUE(form.JobRunning());

        ASSERT_TRUE(cycle.WaitForOutcome());
        ASSERT_TRUE(IsWindowVisible(form.btnClose));
        press();
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(form.Handle()); }, 5000));
        EXPECT_FALSE(form.CycleSucceeded());
    }
}

// Closed by the system while the upload runs: the window goes from the screen
// at once, the upload is not cut off, and the job touches nothing of it.
TEST(WindowLifecycle, CloseDuringTheUploadLetsItFinish) {
    Cycle cycle{testing_standin::StandInControl::WithFile(
        R"({"sendData": {"reply": {"success": true}, "delayMs": 1500}})")};
    ASSERT_TRUE(PumpUntil([&] { return cycle.library.CalledFunctions().size() == 3; }));
    PostMessageW(cycle.form->Handle(), WM_CLOSE, 0, 0);
    PumpFor(50);
    EXPECT_FALSE(IsWindowVisible(cycle.form->Handle())) << "gone from the screen at once";
    EXPECT_TRUE(cycle.form->JobRunning());
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(cycle.form->Handle()); }));
    // The pool marks the job finished just after its last act, the message
    // that lets the window go.
    EXPECT_TRUE(PumpUntil([&] { return cycle.form->LTask->Finished(); }, 1000));
    EXPECT_FALSE(cycle.form->CycleSucceeded()) << "the job told the closed window nothing";
    EXPECT_TRUE(cycle.form->View()->ReceiptsSent()) << "yet the receipts were sent";
    EXPECT_EQ(cycle.form->FullText(cycle.form->lblStatus), design::kWaitingText);
}

// An ending session is refused while the upload runs;
// once it ends anyway, the window waits for the upload to return.
TEST(WindowLifecycle, SessionEndWaitsForTheUpload) {
    Cycle cycle{testing_standin::StandInControl::WithFile(
        R"({"sendData": {"reply": {"success": true}, "delayMs": 1500}})")};
    ASSERT_TRUE(PumpUntil([&] { return cycle.library.CalledFunctions().size() == 3; }));
    HWND window = cycle.form->Handle();
    // (Wine has no ShutdownBlockReasonQuery to read the reason back.)
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), FALSE);

    SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(cycle.form->LTask->Finished()) << "the upload returned before the session ends";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(cycle.form->View()->ReceiptsSent());
}

TEST(WindowLifecycle, SessionMayEndOnceTheCycleFailed) {
    Cycle cycle{testing_standin::StandInControl("upload-refused")};
    ASSERT_TRUE(cycle.WaitForOutcome());
    ASSERT_TRUE(PumpUntil([&] { return !cycle.form->JobRunning(); }));
    EXPECT_EQ(SendMessageW(cycle.form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
}

}  // namespace
