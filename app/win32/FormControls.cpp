#include "form/FormControls.h"

#include "Main.h"
#include "TaskbarFlash.h"
#include "form/FormDesign.h"

void FormControls::SetStatusText(const std::u16string& text) {
    form.SetLabelText(form.lblStatus, text);
}

void FormControls::TurnStatusRed() {
    InvalidateRect(form.lblStatus, nullptr, FALSE);
}

void FormControls::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    form.SetLabelText(form.ValueLabel(label), text);
}

void FormControls::ShowCloseButton() {
    form.ShowCloseButton(true);
}

void FormControls::HideCloseButton() {
    form.ShowCloseButton(false);
}

void FormControls::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

void FormControls::StartIndicator() {
    form.ActivityIndicator1->Start();
}

void FormControls::ShowEmblem() {
    ShowWindow(form.Image4, SW_SHOW);
}

void FormControls::StartJob(std::function<void()> job) {
    form.StartJob(std::move(job));
}

void FormControls::MarkTaskCancelled() {
    if (form.LTask) form.LTask->Cancel();
}

void FormControls::CloseWindow() {
    form.Close();
}

bool FormControls::IsActive() const {
    return GetForegroundWindow() == form.Form1;
}

void FormControls::FocusCloseButton() {
    // Not activated by this: where the window is not active, it gives the
    // button the focus when the user activates it (WM_SETFOCUS).
    if (IsActive()) SetFocus(form.btnClose);
}

void FormControls::AskForAttention() {
    FlashUntilActivated(form.Form1);
}
