// The hand-over between the job's thread and the real window, without the cycle.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <thread>

#include "Main.h"
#include "WindowTestSupport.h"
#include "form/UiThreadView.h"

namespace {

using cycle::ValueLabel;

// The digits are ASCII, so widening each char is exact: 42 gives u"42".
std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The form is never shown, so no cycle starts; a std::thread plays the job.
class HandOver : public ::testing::Test {
protected:
    // Constructed but never shown, so only the test's own thread drives the view it hands out.
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    std::shared_ptr<app::UiThreadView> view = form->View();
};

// Each step checks that the two updates posted just before it are already applied, so updates and
// steps must reach the UI thread in the order they were made.
TEST_F(HandOver, UpdatesReachTheWindowInOrderBeforeEachStep) {
    constexpr int kRounds = 200;
    std::atomic<int> mismatches = 0;
    std::atomic<bool> done = false;
    std::thread job([&] {
        for (int round = 0; round < kRounds; ++round) {
            view->SetStatusText(Number(round));
            view->SetValueLabel(ValueLabel::cxLabel9, Number(round * 2));
            // A false return means the step never ran, and it counts as a mismatch too.
            const bool ran = view->RunOnUiThread([&, round] {
                // On the UI thread, after every update made before it.
                if (form->lblStatus->text() != QString::number(round) ||
                    form->cxLabel9->text() != QString::number(round * 2))
                    ++mismatches;
            });
            if (!ran) ++mismatches;
        }
        done = true;
    });
    // The steps run only while this thread processes events, so the job cannot finish without this
    // pump; 30000 ms bounds the wait.
    EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }, 30000));
    job.join();
    EXPECT_EQ(mismatches, 0);
}

TEST_F(HandOver, EachOperationReachesItsControl) {
    // The job is joined before any event is processed, so these calls return without waiting for
    // the UI thread; their effects appear once the events below run.
    std::thread job([&] {
        view->TurnStatusRed();
        for (int n = 1; n <= 9; ++n) {
            std::u16string value = u"v";
            value += Number(n);
            // Values 1 to 9 cast to ValueLabel; the checks below expect value n in the label named
            // cxLabel<n>.
            view->SetValueLabel(static_cast<ValueLabel>(n), value);
        }
        view->ShowCloseButton();
        view->StopIndicator();
    });
    job.join();
    ProcessEventsUntil([&] { return form->btnClose->isVisibleTo(form.get()); });
    for (int n = 1; n <= 9; ++n) {
        const auto* label = form->findChild<QLabel*>(QStringLiteral("cxLabel%1").arg(n));
        EXPECT_EQ(label->text(), QStringLiteral("v%1").arg(n));
    }
    EXPECT_EQ(form->lblStatus->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The step closes the window from inside itself, yet RunOnUiThread must still report that it ran.
TEST_F(HandOver, StepThatClosesTheWindowStillCompletes) {
    bool ran = false;
    std::thread job([&] {
        ran = view->RunOnUiThread([&] {
            view->MarkTaskCancelled();
            view->CloseWindow();
        });
    });
    ProcessEventsUntil([&] { return form->CycleSucceeded(); });
    job.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form->CycleSucceeded());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(HandOver, NothingReachesAWindowThatIsGone) {
    form->close();
    // Starts true, so only a false return from RunOnUiThread passes.
    bool ran = true;
    std::thread job([&] {
        view->SetStatusText(u"late");
        view->ShowCloseButton();
        ran = view->RunOnUiThread([] { ADD_FAILURE() << "step ran for a closed window"; });
    });
    job.join();
    // Gives any wrongly queued update time to arrive before the checks.
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_FALSE(ran);
    EXPECT_NE(form->lblStatus->text(), "late");
    EXPECT_FALSE(form->btnClose->isVisibleTo(form.get()));
}

// The event loop has stopped (or never runs again) and the window is then
// destroyed: a job waiting for its step is released and the step dropped.
TEST_F(HandOver, DestroyingTheWindowReleasesAWaitingJob) {
    std::atomic<bool> waiting = false;
    std::atomic<bool> stepRan = false;
    bool ran = true;
    std::thread job([&] {
        waiting = true;
        ran = view->RunOnUiThread([&] { stepRan = true; });
    });
    while (!waiting) std::this_thread::yield();
    // The job must already be blocked inside RunOnUiThread when the window is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it block
    // No event has been processed, so the step is still queued when the form goes.
    form.reset();
    job.join();
    EXPECT_FALSE(ran);
    ProcessEventsUntil([] { return false; }, 100);  // the queued step finds no window
    EXPECT_FALSE(stepRan);
}

// Called from the UI thread itself, each operation takes effect before it returns, with no event
// processing.
TEST_F(HandOver, OnTheUiThreadOperationsApplyAtOnce) {
    view->SetStatusText(u"now");
    EXPECT_EQ(form->lblStatus->text(), "now");
    bool ran = false;
    EXPECT_TRUE(view->RunOnUiThread([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

}  // namespace
