#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WindowView.h"

// A window for the send cycle that records every operation it is asked for,
// with the thread that asked, and runs handed-over steps on a "UI" thread of
// its own, waiting for them as the real window does.
class RecordingWindow : public cycle::WindowView {
public:
    enum class Ui { Running, Gone };

    struct Operation {
        std::string text;  // "status:…", "red", "label5:…", "button", "stop", "cancel", "close"
        std::thread::id thread;
    };

    explicit RecordingWindow(Ui ui = Ui::Running);
    ~RecordingWindow() override;

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;
    bool RunOnUiThread(std::function<void()> step) override;
    void RecordOutcome(const cycle::CycleOutcome& outcome) override;

    std::vector<Operation> Operations() const;
    // What the job recorded, how often (it must be once).
    std::vector<bool> Outcomes() const;
    // The tax authority's codes the job recorded with them.
    std::vector<std::optional<std::u16string>> TaxAuthorityCodes() const;
    std::vector<std::string> OperationTexts() const;
    std::thread::id UiThread() const { return uiThread_.get_id(); }

private:
    void Record(std::string text);
    void RunUiLoop();

    const Ui ui_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Operation> operations_;
    std::vector<cycle::CycleOutcome> outcomes_;
    std::deque<std::function<void()>> steps_;
    bool stopping_ = false;
    std::thread uiThread_;
};
