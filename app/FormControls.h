#pragma once

#include "WindowView.h"

class TForm1;

// The send cycle's operations on TForm1's controls, whichever toolkit draws
// them (each window has its own FormControls.cpp). UI thread only: the job's
// calls reach them through the window's UiThreadView.
class FormControls final : public cycle::WindowOperations {
public:
    explicit FormControls(TForm1& form) : form(form) {}

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;

private:
    TForm1& form;
};
