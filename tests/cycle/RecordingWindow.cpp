/*
 * Stands in for the send cycle's window. Each update call appends its text and the calling
 * thread's id to a list. RunOnUiThread hands a step to a private loop thread and blocks until that
 * step has run. Every list and the step queue share one mutex. The destructor lets the loop run
 * any queued steps, stops it and joins it. With Ui::Gone no step is ever run, as if the window had
 * already closed.
 */
#include "RecordingWindow.h"

#include <future>

#include "Utf16.h"

// uiThread_ is declared last, so the loop starts only after the mutex, queue and flag it uses are
// built.
RecordingWindow::RecordingWindow(Ui ui) : ui_(ui), uiThread_([this] { RunUiLoop(); }) {}

RecordingWindow::~RecordingWindow() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock so the loop's wait predicate cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    // The loop returns only once the queue is empty, so steps queued before destruction still run.
    uiThread_.join();
}

void RecordingWindow::SetStatusText(const std::u16string& text) {
    Record("status:" + posapi::Utf16ToUtf8(text));
}
void RecordingWindow::TurnStatusRed() {
    Record("red");
}
void RecordingWindow::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    // The label is written as the enum's integer, for example "label5:Хэвийн".
    Record("label" + std::to_string(static_cast<int>(label)) + ":" + posapi::Utf16ToUtf8(text));
}
void RecordingWindow::ShowCloseButton() {
    Record("button");
}
void RecordingWindow::StopIndicator() {
    Record("stop");
}
void RecordingWindow::MarkTaskCancelled() {
    Record("cancel");
}
void RecordingWindow::CloseWindow() {
    Record("close");
}

bool RecordingWindow::RunOnUiThread(std::function<void()> step) {
    // The step is dropped unrun, and false tells the caller the window is gone.
    if (ui_ == Ui::Gone) return false;
    std::packaged_task<void()> task(std::move(step));
    auto done = task.get_future();
    {
        std::lock_guard lock(mutex_);
        // Capturing task by reference is only valid because done.get() below blocks until the loop
        // has run it.
        steps_.emplace_back([&task] { task(); });
    }
    wake_.notify_all();
    // This waits for the step, and any exception the step threw is rethrown here on the caller's
    // thread.
    done.get();
    return true;
}

void RecordingWindow::RecordOutcome(const cycle::CycleOutcome& outcome) {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(outcome);
}

std::vector<bool> RecordingWindow::Outcomes() const {
    std::lock_guard lock(mutex_);
    std::vector<bool> sent;
    for (const auto& outcome : outcomes_) sent.push_back(outcome.receiptsSent);
    return sent;
}

std::vector<std::optional<std::u16string>> RecordingWindow::TaxAuthorityCodes() const {
    std::lock_guard lock(mutex_);
    std::vector<std::optional<std::u16string>> codes;
    for (const auto& outcome : outcomes_) codes.push_back(outcome.taxAuthorityCode);
    return codes;
}

std::vector<RecordingWindow::Operation> RecordingWindow::Operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

std::vector<std::string> RecordingWindow::OperationTexts() const {
    std::vector<std::string> texts;
    for (const auto& operation : Operations()) texts.push_back(operation.text);
    return texts;
}

void RecordingWindow::Record(std::string text) {
    std::lock_guard lock(mutex_);
    operations_.push_back({std::move(text), std::this_thread::get_id()});
}

void RecordingWindow::RunUiLoop() {
    for (;;) {
        std::function<void()> step;
        {
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wakeups, and a stop request with steps still
            // queued keeps the loop going.
            wake_.wait(lock, [this] { return stopping_ || !steps_.empty(); });
            if (steps_.empty()) return;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        // The step runs outside the lock because it may call Record, which takes the same
        // non-recursive mutex.
        step();
    }
}
