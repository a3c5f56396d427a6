#pragma once

#include <string>

#include "WindowView.h"

// A window whose every operation does nothing; a test overrides the ones it
// watches.
class IdleWindow : public cycle::WindowOperations {
public:
    void SetStatusText(const std::u16string&) override {}
    void TurnStatusRed() override {}
    void SetValueLabel(cycle::ValueLabel, const std::u16string&) override {}
    void ShowCloseButton() override {}
    void StopIndicator() override {}
    void MarkTaskCancelled() override {}
    void CloseWindow() override {}
};
