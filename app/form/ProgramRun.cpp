#include "form/ProgramRun.h"

#include <exception>

#include "form/ExitStatus.h"
#include "form/RunGuard.h"
#include "form/StartFailure.h"

namespace app {

int RunProgram(RunShell& shell) {
    if (!shell.TakeGuard(run_guard::NameFor(shell.LibraryPath())))
        return exit_status::kAlreadyRunning;

    std::shared_ptr<UiThreadView> view;
    try {
        view = shell.MakeWindow();
    } catch (const std::exception& failure) {
        shell.WriteError(start_failure::Line(failure.what()));
        return exit_status::kNotSent;
    }
    // Nothing has started: no cycle, so no receipts were sent.
    if (shell.CloseAskedBeforeShow()) return exit_status::kNotSent;

    shell.Show();
    shell.RunEventLoop();
    // The view outlives the window and holds what the job found.
    shell.EndWindowAndWaitForJob();
    return ExitStatusOf(*view);
}

int ExitStatusOf(const UiThreadView& view) {
    return exit_status::AfterCycle(view.ReceiptsSent());
}

}  // namespace app
