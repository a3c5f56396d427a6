#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "WindowView.h"

class TForm1;

// The send cycle's view of TForm1. The job calls it from its worker thread;
// every operation is queued for the UI thread in the order it was made and,
// there, touches the window only while the window still exists. The window
// detaches the view when it goes, which also releases a job that waits for it.
class FormView final : public cycle::WindowView {
public:
    // Made on the UI thread, which is the thread every operation runs on.
    explicit FormView(TForm1& form);

    // The window is going: later operations do nothing and a job waiting in
    // RunOnUiThread is released. UI thread only.
    void Detach();

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;
    bool RunOnUiThread(std::function<void()> step) override;

private:
    using Operation = std::function<void(TForm1&)>;

    // Runs `op` at once when called on the UI thread, else queues it for the
    // UI thread behind the operations queued before it.
    void Apply(Operation op);
    void Post(Operation op);
    void DeliverNext();  // UI thread: runs the oldest queued operation

    class Courier;

    const std::thread::id uiThread;
    std::mutex mutex;  // guards everything below
    std::condition_variable stepChanged;
    TForm1* form;      // null once detached; dereferenced on the UI thread only
    Courier* courier;  // owned by the window
    std::deque<Operation> queue;
};
