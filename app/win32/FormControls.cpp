#include "form/FormControls.h"

#include "GdiText.h"
#include "Main.h"
#include "TaskbarFlash.h"
#include "form/FormDesign.h"

template <class Window>
void FormControls<Window>::SetStatusText(const std::u16string& text) {
    form.SetLabelText(form.lblStatus, text);
}

template <class Window>
void FormControls<Window>::TurnStatusRed() {
    InvalidateRect(form.lblStatus, nullptr, FALSE);
}

template <class Window>
void FormControls<Window>::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    form.SetLabelText(form.ValueLabel(label), text);
}

template <class Window>
void FormControls<Window>::ShowCloseButton() {
    form.ShowCloseButton(true);
}

template <class Window>
void FormControls<Window>::HideCloseButton() {
    form.ShowCloseButton(false);
}

template <class Window>
void FormControls<Window>::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

template <class Window>
void FormControls<Window>::StartIndicator() {
    form.ActivityIndicator1->Start();
}

template <class Window>
void FormControls<Window>::ShowEmblem() {
    ShowWindow(form.Image4, SW_SHOW);
}

template <class Window>
void FormControls<Window>::StartJob(std::function<void()> job) {
    form.StartJob(std::move(job));
}

template <class Window>
void FormControls<Window>::HoldSessionEnd(const std::u16string&, const std::u16string& reason) {
    // Windows lists the window by its title, which names the program already.
    form.sessionEnd.Hold(form.Form1, gdi::Wide(reason.c_str()));
}

template <class Window>
void FormControls<Window>::ReleaseSessionEnd() {
    form.sessionEnd.Release();
}

template <class Window>
void FormControls<Window>::MarkTaskCancelled() {
    if (form.LTask) form.LTask->Cancel();
}

template <class Window>
void FormControls<Window>::CloseWindow() {
    form.Close();
}

template <class Window>
bool FormControls<Window>::IsActive() const {
    return GetForegroundWindow() == form.Form1;
}

template <class Window>
void FormControls<Window>::FocusCloseButton() {
    // Not activated by this: where the window is not active, it gives the
    // button the focus when the user activates it (WM_SETFOCUS).
    if (IsActive()) SetFocus(form.btnClose);
}

template <class Window>
void FormControls<Window>::AskForAttention() {
    FlashUntilActivated(form.Form1);
}

// The one instance, which the window's code uses.
template class FormControls<TForm1>;
