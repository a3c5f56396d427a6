#pragma once

#include <functional>
#include <memory>

#include "WindowView.h"
#include "form/UiThreadView.h"

namespace app {

// What the program's life asks of the window beside the send cycle's
// operations: the toolkit's own means, which decide nothing. UI thread only.
class FormShell : public cycle::WindowOperations {
public:
    virtual void HideCloseButton() = 0;
    virtual void ShowEmblem() = 0;
    virtual void StartIndicator() = 0;
    // Runs `job` on the process's shared default thread pool and keeps its handle.
    virtual void StartJob(std::function<void()> job) = 0;
    // Whether the window is the one the user works in now.
    virtual bool IsActive() const = 0;
    // Gives the close button the keyboard focus: at once where the window is
    // active, else as soon as the user activates it, taking it from no one.
    virtual void FocusCloseButton() = 0;
    // Marks the window for the user (its taskbar entry) without raising it.
    virtual void AskForAttention() = 0;
    // Asks the system to hold an ending session and a shutdown back, naming
    // `holder` and `reason` to whoever ends them, until ReleaseSessionEnd.
    // Never waits for an answer and never fails: where the system has no such
    // hold, or refuses it, the run goes on without.
    virtual void HoldSessionEnd(const std::u16string& holder, const std::u16string& reason) = 0;
    virtual void ReleaseSessionEnd() = 0;
};

// The life of the window and its one send cycle, the same in every toolkit.
// The first activation, or the start that the window defers to right after
// its show where the system never activates it, runs one cycle; later ones
// do nothing. The cycle's operations pass through here to the window. A
// failed window offers the keyboard its way out and, behind another program,
// asks for attention (AfterFailure). Closing lets go of the window: the job
// touches nothing of it from then on, while its library call finishes; what
// it found stays in the view for the exit status (ProgramRun.h). The session's
// end is held from the job's start until the window hears that it has ended
// (SessionEnd.h), also where the window was closed meanwhile.
class FormLife final : public cycle::WindowOperations {
public:
    // `wakeUp` makes the UI thread call View()->DeliverNext() soon.
    FormLife(FormShell& shell, UiThreadView::WakeUp wakeUp);
    // Releases a job that still waits for the window.
    ~FormLife() override;
    FormLife(const FormLife&) = delete;
    FormLife& operator=(const FormLife&) = delete;

    // FormActivate: hides the close button, sets the waiting text, shows the
    // emblem, starts the indicator, holds the session's end and starts the
    // job, in that order; once per run.
    void Activate();
    // The job has ended: its library calls have all returned. UI thread.
    void JobEnded();
    // The window goes, whoever closes it.
    void Closing();

    // True once the send cycle has closed the window after sending the receipts.
    bool CycleSucceeded() const { return cycleSucceeded; }
    bool StatusRed() const { return statusRed; }
    // What the send cycle's job writes to; it outlives the window.
    const std::shared_ptr<UiThreadView>& View() const { return view; }

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;

private:
    FormShell& shell;
    std::shared_ptr<UiThreadView> view;
    bool cycleStarted = false;
    bool cycleSucceeded = false;
    bool holdingSessionEnd = false;
    bool statusRed = false;  // set by certain failures; nothing turns it back
};

}  // namespace app
