#pragma once

#include <memory>
#include <string>

#include "form/RunRecord.h"
#include "form/UiThreadView.h"

namespace app {

// What a toolkit gives one run of the program: its means, which decide
// nothing. Called on the thread that runs main, in the order RunProgram says.
class RunShell {
public:
    virtual ~RunShell() = default;

    // The PosAPI library file in use, as the system names it (RunGuard.h);
    // empty when it cannot say.
    virtual std::string LibraryPath() = 0;
    // Takes the guard named `guard` for this run, held until the process
    // ends, however it ends. False when another run holds it; that run is then
    // asked to bring its window to the front. Where no guard can be had at all,
    // true: the run goes on unguarded.
    virtual bool TakeGuard(const std::string& guard) = 0;
    // Makes the window, hidden, and its connections to the system (later
    // starts, close requests). Throws std::exception saying why it cannot.
    virtual std::shared_ptr<UiThreadView> MakeWindow() = 0;
    // Whether the system asked the program to close before the window came up.
    virtual bool CloseAskedBeforeShow() = 0;
    // Writes `line` on standard error, if there is one.
    virtual void WriteError(const std::string& line) = 0;
    // Shows the window; its first activation starts the send cycle (FormLife).
    virtual void Show() = 0;
    // Runs the event loop until the window has closed.
    virtual void RunEventLoop() = 0;
    // Lets the window go, which releases a job that still waits for it, and
    // waits for the job to end its library call: an upload is never cut off.
    // Then nothing holds the session's end any longer (FormShell::HoldSessionEnd).
    virtual void EndWindowAndWaitForJob() = 0;
    // Hands the run's record to the system's log (RunRecordWriter.h).
    virtual void Log(const run_record::Record& record) = 0;
};

// One run of the program, the same on every system: one run at a time for a
// library (a later start only raises the running window), the window made or
// the one line that says why it could not be, shown, its events until it
// closes, the job waited for; then the run's record, once the window has shown
// the outcome, and the exit status (ExitStatus.h).
int RunProgram(RunShell& shell);

// The exit status of a run whose job has ended, from what it found; the
// window may have closed long before.
int ExitStatusOf(const UiThreadView& view);

}  // namespace app
