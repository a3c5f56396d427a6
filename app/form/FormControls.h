#pragma once

#include "form/FormLife.h"

// A window's controls as the program's life and the send cycle use them
// (FormShell), for the window type `Window` of whichever toolkit draws them.
// Each skin defines these members for its own window in its FormControls.cpp
// and instantiates them there once (template class FormControls<...>); its
// window, which declares `extern template class FormControls<...>`, lets them
// reach its controls. UI thread only: the job's calls reach them through the
// window's UiThreadView.
template <class Window>
class FormControls final : public app::FormShell {
public:
    explicit FormControls(Window& form) : form(form) {}

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;

    void HideCloseButton() override;
    void ShowEmblem() override;
    void StartIndicator() override;
    void StartJob(std::function<void()> job) override;
    bool IsActive() const override;
    void FocusCloseButton() override;
    void AskForAttention() override;
    void HoldSessionEnd(const std::u16string& holder, const std::u16string& reason) override;
    void ReleaseSessionEnd() override;

private:
    Window& form;
};
