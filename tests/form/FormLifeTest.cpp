// The program's life as every window lives it: one cycle per run, the
// activation's steps in order, what a failed window does, and what a close
// lets go of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/ExitStatus.h"
#include "form/FormDesign.h"
#include "form/FormLife.h"
#include "form/ProgramRun.h"

namespace {

// A window that writes down what it was asked to do, and runs the job only
// when the test says so.
class RecordingShell final : public app::FormShell {
public:
    void SetStatusText(const std::u16string& text) override {
        Note(text == design::kWaitingText ? "waiting text" : "status text");
    }
    void TurnStatusRed() override { Note("red"); }
    void SetValueLabel(cycle::ValueLabel, const std::u16string&) override { Note("value"); }
    void ShowCloseButton() override { Note("show button"); }
    void StopIndicator() override { Note("stop indicator"); }
    void MarkTaskCancelled() override { Note("cancelled"); }
    void CloseWindow() override { Note("close"); }
    void HideCloseButton() override { Note("hide button"); }
    void ShowEmblem() override { Note("show emblem"); }
    void StartIndicator() override { Note("start indicator"); }
    void StartJob(std::function<void()> body) override {
        Note("start job");
        job = std::move(body);
    }
    bool IsActive() const override { return active; }
    void FocusCloseButton() override { Note("focus button"); }
    void AskForAttention() override { Note("attention"); }
    void HoldSessionEnd(const std::u16string& by, const std::u16string& reason) override {
        Note("hold session end");
        holder = by;
        heldFor = reason;
    }
    void ReleaseSessionEnd() override { Note("release session end"); }

    void Note(const char* what) { done.emplace_back(what); }

    bool active = true;
    std::function<void()> job;
    std::vector<std::string> done;
    std::u16string holder, heldFor;
};

using Steps = std::vector<std::string>;

TEST(form_life, the_first_activation_alone_starts_one_cycle_in_order) {
    RecordingShell shell;
    app::FormLife life(shell, [] {});
    EXPECT_TRUE(shell.done.empty()) << "nothing before the first activation";
    life.Activate();
    EXPECT_EQ(shell.done, (Steps{"hide button", "waiting text", "show emblem", "start indicator",
                                 "hold session end", "start job"}));
    EXPECT_TRUE(shell.job);
    shell.done.clear();
    life.Activate();  // switched away and back, minimised and restored
    life.Activate();
    EXPECT_TRUE(shell.done.empty());
}

// The close button takes the focus after a failure; behind another program
// the window asks for attention too, and takes the keyboard from no one.
TEST(form_life, a_failed_window_offers_its_close_button_and_asks_for_attention_behind_others) {
    struct Case {
        bool active;
        Steps steps;
    };
    for (const Case& c : {Case{true, {"show button", "focus button"}},
                          Case{false, {"show button", "focus button", "attention"}}}) {
        SCOPED_TRACE(c.active ? "active" : "behind another program");
        RecordingShell shell;
        shell.active = c.active;
        app::FormLife life(shell, [] {});
        life.View()->ShowCloseButton();  // as the job's completion step does, on the UI thread
        EXPECT_EQ(shell.done, c.steps);
    }
}

TEST(form_life, the_outcome_is_kept_whether_or_not_the_window_saw_it) {
    struct Case {
        const char* name;
        bool sent;
        bool closedBefore;
        int status;
    };
    for (const Case& c : {Case{"sent", true, false, exit_status::kSent},
                          Case{"failed", false, false, exit_status::kNotSent},
                          Case{"sent, closed before", true, true, exit_status::kSent},
                          Case{"failed, closed before", false, true, exit_status::kNotSent}}) {
        SCOPED_TRACE(c.name);
        RecordingShell shell;
        app::FormLife life(shell, [] {});
        if (c.closedBefore) life.Closing();
        life.View()->RecordOutcome({c.sent, std::nullopt});
        life.View()->SetStatusText(u"done");
        if (c.sent) life.View()->CloseWindow();
        EXPECT_EQ(app::ExitStatusOf(*life.View()), c.status);
        // A closed window is told nothing more.
        EXPECT_EQ(shell.done.empty(), c.closedBefore);
        EXPECT_EQ(life.CycleSucceeded(), c.sent && !c.closedBefore);
    }
}

// The session's end waits for the job's library calls, and for nothing else:
// not for a failed window that waits for the user, which the job has left by
// then. The desktop names the program by its title and gives the reason the
// window shows while it sends.
TEST(form_life, the_session_end_is_held_from_the_jobs_start_until_it_has_ended) {
    struct Case {
        const char* name;
        bool closedWhileRunning;
        bool failed;
    };
    for (const Case& c : {Case{"sent", false, false}, Case{"failed, left open", false, true},
                          Case{"closed by the system while it uploads", true, false}}) {
        SCOPED_TRACE(c.name);
        RecordingShell shell;
        app::FormLife life(shell, [] {});
        life.JobEnded();  // no job yet: nothing held, nothing to let go
        EXPECT_TRUE(shell.done.empty());
        life.Activate();
        EXPECT_EQ(shell.holder, design::kCaption);
        EXPECT_EQ(shell.heldFor, design::kWaitingText);
        shell.done.clear();
        if (c.closedWhileRunning) life.Closing();
        EXPECT_TRUE(shell.done.empty()) << "held while the library call runs";
        if (c.failed) life.View()->ShowCloseButton();  // the job's last step
        shell.done.clear();
        life.JobEnded();
        EXPECT_EQ(shell.done, Steps{"release session end"});
        life.JobEnded();
        life.Activate();  // a later activation starts nothing, holds nothing
        EXPECT_EQ(shell.done, Steps{"release session end"});
    }
}

TEST(form_life, red_stays_once_turned) {
    RecordingShell shell;
    app::FormLife life(shell, [] {});
    EXPECT_FALSE(life.StatusRed());
    life.View()->TurnStatusRed();
    life.View()->SetStatusText(u"later");
    EXPECT_TRUE(life.StatusRed());
}

}  // namespace
