#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "WindowView.h"
#include "form/RunRecord.h"

namespace app {

// The send cycle's view of a window that lives on the UI thread. The job
// calls it from its worker thread; every operation is queued for the UI
// thread in the order it was made and, there, applied to the window while the
// window still exists. Texts reach the window bounded (display::Bounded),
// however long the reply or message they come from. The window detaches the
// view when it goes, which also releases a job that waits for it.
//
// A toolkit adds only the wake-up: a function that makes the UI thread call
// DeliverNext soon (a posted event, a posted window message). It is called
// once per queued operation, with the view's lock held and only while the
// window exists; it must not block. A wake-up that finds nothing queued is
// harmless.
class UiThreadView final : public cycle::WindowView {
public:
    using WakeUp = std::function<void()>;

    // Made on the UI thread, which is the thread every operation runs on.
    UiThreadView(cycle::WindowOperations& window, WakeUp wakeUp);

    // The window is going: later operations do nothing and a job waiting in
    // RunOnUiThread is released. UI thread only.
    void Detach();
    // Runs the oldest queued operation. UI thread only.
    void DeliverNext();

    void SetStatusText(const std::u16string& text) override;
    void TurnStatusRed() override;
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override;
    void ShowCloseButton() override;
    void StopIndicator() override;
    void MarkTaskCancelled() override;
    void CloseWindow() override;
    bool RunOnUiThread(std::function<void()> step) override;
    void RecordOutcome(const cycle::CycleOutcome& outcome) override;

    // Whether the job found the receipts sent; false until it says so. Read
    // once the job has ended, whether or not the window saw the outcome.
    bool ReceiptsSent() const { return receiptsSent; }
    // What the job told the window so far, as the window got it, for the
    // run's record; the duration is taken when the job records its outcome.
    run_record::RunFacts Facts() const;

private:
    using Operation = std::function<void(cycle::WindowOperations&)>;

    // Runs `op` at once when called on the UI thread, else queues it for the
    // UI thread behind the operations queued before it.
    void Apply(Operation op);
    void Post(Operation op);
    void Note(const std::function<void(run_record::RunFacts&)>& change);

    const std::thread::id uiThread;
    const WakeUp wakeUp;
    mutable std::mutex mutex;  // guards everything below
    std::condition_variable stepChanged;
    cycle::WindowOperations* window;  // null once detached; used on the UI thread only
    std::deque<Operation> queue;
    run_record::RunFacts facts;
    std::atomic<bool> receiptsSent{false};
};

}  // namespace app
