#pragma once

#include "form/FormLife.h"

class TForm1;

// TForm1's controls as the program's life and the send cycle use them,
// whichever toolkit draws them (each window has its own FormControls.cpp).
// UI thread only: the job's calls reach them through the window's UiThreadView.
class FormControls final : public app::FormShell {
public:
    explicit FormControls(TForm1& form) : form(form) {}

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

private:
    TForm1& form;
};
