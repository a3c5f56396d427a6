#include "form/ProgramRun.h"

#include <exception>

#include "Utf16.h"
#include "form/ExitStatus.h"
#include "form/RunGuard.h"
#include "form/StartFailure.h"

namespace app {

int RunProgram(RunShell& shell) {
    if (!shell.TakeGuard(run_guard::NameFor(shell.LibraryPath()))) {
        shell.Log(run_record::AlreadyRunning(run_record::SinceStart()));
        return exit_status::kAlreadyRunning;
    }

    std::shared_ptr<UiThreadView> view;
    try {
        view = shell.MakeWindow();
    } catch (const std::exception& failure) {
        shell.WriteError(start_failure::Line(failure.what()));
        // A terminal whose window cannot open sends nothing, hour after hour:
        // the log says why, as the window would have.
        run_record::RunFacts facts;
        facts.statusText = posapi::Utf8ToUtf16(failure.what());
        facts.outcome = cycle::CycleOutcome{};
        facts.duration = run_record::SinceStart();
        shell.Log(run_record::AfterCycle(facts));
        return exit_status::kNotSent;
    }
    // Nothing has started: no cycle, so no receipts were sent.
    if (shell.CloseAskedBeforeShow()) return exit_status::kNotSent;

    shell.Show();
    shell.RunEventLoop();
    // The view outlives the window and holds what the job found.
    shell.EndWindowAndWaitForJob();
    shell.Log(run_record::AfterCycle(view->Facts()));
    return ExitStatusOf(*view);
}

int ExitStatusOf(const UiThreadView& view) {
    return exit_status::AfterCycle(view.ReceiptsSent());
}

}  // namespace app
