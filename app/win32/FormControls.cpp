#include "FormControls.h"

#include "FormDesign.h"
#include "Main.h"

void FormControls::SetStatusText(const std::u16string& text) {
    form.SetLabelText(form.lblStatus, text);
}

void FormControls::TurnStatusRed() {
    form.statusRed = true;
    InvalidateRect(form.lblStatus, nullptr, FALSE);
}

void FormControls::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    form.SetLabelText(form.ValueLabel(label), text);
}

void FormControls::ShowCloseButton() {
    form.ShowCloseButton(true);
}

void FormControls::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

void FormControls::MarkTaskCancelled() {
    if (form.LTask) form.LTask->Cancel();
}

void FormControls::CloseWindow() {
    form.cycleSucceeded = true;
    form.Close();
}
