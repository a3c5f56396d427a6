/*
 * Drives the window through its one send cycle: Activate starts the job with a shared record
 * pointing at the view, the cycle's calls pass through to the shell, and JobEnded and Closing end
 * the session hold and the view's link to the window.
 */
#include "form/FormLife.h"

#include <utility>

#include "SendCycle.h"
#include "form/Attention.h"
#include "form/FormDesign.h"
#include "form/SessionEnd.h"

namespace app {

FormLife::FormLife(FormShell& shell, UiThreadView::WakeUp wakeUp)
    : shell(shell), view(std::make_shared<UiThreadView>(*this, std::move(wakeUp))) {}

// Detaching here as well as in Closing releases a job still waiting on the window even when
// Closing never ran.
FormLife::~FormLife() {
    view->Detach();
}

void FormLife::Activate() {
    if (cycleStarted) return;  // one cycle per run, however often the window is activated
    cycleStarted = true;

    shell.HideCloseButton();
    shell.SetStatusText(design::kWaitingText);
    shell.ShowEmblem();
    shell.StartIndicator();
    shell.HoldSessionEnd(session_end::kHolder, session_end::kReason);
    holdingSessionEnd = true;
    auto record = std::make_shared<cycle::CycleRecord>();
    // The record holds the view, not this object, so the job can keep writing after the window is
    // gone.
    record->Self = view;
    shell.StartJob([record] { cycle::SendCycle(record); });
}

void FormLife::JobEnded() {
    // The flag makes a repeated call harmless and skips the release when nothing was held.
    if (!holdingSessionEnd) return;
    holdingSessionEnd = false;
    shell.ReleaseSessionEnd();
}

void FormLife::Closing() {
    view->Detach();
}

void FormLife::SetStatusText(const std::u16string& text) {
    shell.SetStatusText(text);
}

void FormLife::TurnStatusRed() {
    statusRed = true;
    shell.TurnStatusRed();
}

void FormLife::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    shell.SetValueLabel(label, text);
}

void FormLife::ShowCloseButton() {
    shell.ShowCloseButton();
    const attention::AfterFailure after = attention::WhenFailed(shell.IsActive());
    if (after.focusCloseButton) shell.FocusCloseButton();
    if (after.askForAttention) shell.AskForAttention();
}

void FormLife::StopIndicator() {
    shell.StopIndicator();
}

void FormLife::MarkTaskCancelled() {
    shell.MarkTaskCancelled();
}

void FormLife::CloseWindow() {
    cycleSucceeded = true;
    shell.CloseWindow();
}

}  // namespace app
