// One run of the program as every system runs it: the guard first, then the
// window or the one line that says why there is none, its events, the job
// waited for, and the exit status that says what happened to the receipts.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "IdleWindow.h"
#include "form/ExitStatus.h"
#include "form/ProgramRun.h"
#include "form/RunGuard.h"

namespace {

// A system that writes down what it was asked to do.
class RecordingRun final : public app::RunShell {
public:
    // A fixed path, so the guard name this run takes can be compared with run_guard::NameFor of
    // the same string at the end of each case.
    std::string LibraryPath() override { return "/opt/posapi/libPosAPI.so"; }
    bool TakeGuard(const std::string& name) override {
        guard = name;
        steps.emplace_back("guard");
        // True means the guard was taken; guardHeld stands for another run holding it, and
        // RunProgram then only logs and returns kAlreadyRunning.
        return !guardHeld;
    }
    std::shared_ptr<app::UiThreadView> MakeWindow() override {
        steps.emplace_back("make");
        // The reason carries a line break and more text after it; the expected error line keeps
        // only what comes before the break.
        if (cannotMake) throw std::runtime_error("cannot open display \":9\"\n(more)");
        view = std::make_shared<app::UiThreadView>(window, [] {});
        // Kept for RunEventLoop and EndWindowAndWaitForJob; it stays null when MakeWindow throws,
        // and the expected steps show that neither is then called.
        return view;
    }
    // When true, RunProgram stops right after making the window and returns kNotSent, without
    // showing the window or calling Log.
    bool CloseAskedBeforeShow() override { return closeAsked; }
    void WriteError(const std::string& line) override { errors.push_back(line); }
    void Show() override { steps.emplace_back("show"); }
    void RunEventLoop() override {
        steps.emplace_back("loop");
        // This outcome decides the case's result: sent gives kSent and a logged Sent, otherwise
        // kNotSent and NotSent.
        view->RecordOutcome({.receiptsSent = sent,
                             .taxAuthorityCode = {}});  // as the job does before the window closes
    }
    void EndWindowAndWaitForJob() override {
        steps.emplace_back("end");
        // The outcome recorded during the loop outlasts the detach: Log, called next, still
        // receives it.
        view->Detach();
    }
    void Log(const run_record::Record& record) override {
        steps.emplace_back("log");
        outcome = record.outcome;
    }

    // Switches each case sets before RunProgram; all false is a full run whose receipts are not
    // sent.
    bool guardHeld = false;
    bool cannotMake = false;
    bool closeAsked = false;
    bool sent = false;
    // What RunProgram asked for: outcome stays empty when Log is never called, and steps are in
    // call order.
    std::string guard;
    std::optional<run_record::Outcome> outcome;
    std::vector<std::string> steps;
    std::vector<std::string> errors;

private:
    IdleWindow window;
    std::shared_ptr<app::UiThreadView> view;
};

using Steps = std::vector<std::string>;

TEST(program_run, each_start_ends_with_the_status_of_what_it_did) {
    struct Case {
        const char* name;
        bool guardHeld, cannotMake, closeAsked, sent;
        Steps steps;
        int status;
        std::optional<run_record::Outcome> logged;
    };
    using run_record::Outcome;
    // The steps of a run whose window gets shown, whether or not the receipts went.
    const Steps whole = {"guard", "make", "show", "loop", "end", "log"};
    for (const Case& c : {
             Case{"sent", false, false, false, true, whole, exit_status::kSent, Outcome::Sent},
             Case{"failed", false, false, false, false, whole, exit_status::kNotSent,
                  Outcome::NotSent},
             Case{"another run",
                  true,
                  false,
                  false,
                  true,
                  {"guard", "log"},
                  exit_status::kAlreadyRunning,
                  Outcome::AlreadyRunning},
             Case{"no window",
                  false,
                  true,
                  false,
                  true,
                  {"guard", "make", "log"},
                  exit_status::kNotSent,
                  Outcome::NotSent},
             Case{"closed first",
                  false,
                  false,
                  true,
                  true,
                  {"guard", "make"},
                  exit_status::kNotSent,
                  std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        RecordingRun run;
        run.guardHeld = c.guardHeld;
        run.cannotMake = c.cannotMake;
        run.closeAsked = c.closeAsked;
        run.sent = c.sent;
        EXPECT_EQ(app::RunProgram(run), c.status);
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(run.outcome, c.logged);
        // The guard name comes from LibraryPath in every case, even in those that stop early.
        EXPECT_EQ(run.guard, run_guard::NameFor("/opt/posapi/libPosAPI.so"));
        // The one line, and only when there is no window.
        EXPECT_EQ(run.errors, c.cannotMake ? std::vector<std::string>{"tolvex-send-data: cannot "
                                                                      "open its window: cannot "
                                                                      "open display \":9\"\n"}
                                           : std::vector<std::string>{});
    }
}

// One guard for each library file, the same name in every user's run.
TEST(run_guard, one_name_for_each_library_file) {
    const std::string a = run_guard::NameFor("/opt/posapi/libPosAPI.so");
    EXPECT_EQ(a, run_guard::NameFor("/opt/posapi/libPosAPI.so"));
    // rfind from position 0 is a starts-with check: the name opens with the program's prefix.
    EXPECT_EQ(a.rfind("tolvex-send-data-", 0), 0u) << a;
    // Exactly sixteen characters follow the prefix for this path.
    EXPECT_EQ(a.size(), std::string("tolvex-send-data-").size() + 16);
    EXPECT_NE(a, run_guard::NameFor("/opt/posapi2/libPosAPI.so")) << "a second terminal's";
    // Paths that differ only in their last character still get different names.
    EXPECT_NE(run_guard::NameFor("C:\\TOLVEX\\POSAPI.DLL"),
              run_guard::NameFor("C:\\TOLVEX\\POSAPI.DL"));
    // An empty path gives the bare prefix, with neither dash nor suffix.
    EXPECT_EQ(run_guard::NameFor(""), "tolvex-send-data");
}

}  // namespace
