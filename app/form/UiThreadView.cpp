#include "form/UiThreadView.h"

#include <memory>
#include <utility>

#include "form/DisplayText.h"

namespace app {
namespace {

// Where the completion step stands, as the job waiting for it sees it.
enum class StepState { Queued, Running, Done };

}  // namespace

UiThreadView::UiThreadView(cycle::WindowOperations& window, WakeUp wakeUp)
    : uiThread(std::this_thread::get_id()), wakeUp(std::move(wakeUp)), window(&window) {}

void UiThreadView::Detach() {
    std::deque<Operation> dropped;  // destroyed outside the lock: they may hold this view
    std::lock_guard lock(mutex);
    window = nullptr;
    dropped.swap(queue);
    stepChanged.notify_all();
}

// Texts are bounded here, on the job's side: however long a reply or a
// failure's message, the UI thread gets no more of it than a label can show.
void UiThreadView::SetStatusText(const std::u16string& text) {
    auto bounded = display::Bounded(text);
    Note([&](run_record::RunFacts& facts) { facts.statusText = bounded; });
    Apply([text = std::move(bounded)](cycle::WindowOperations& window) {
        window.SetStatusText(text);
    });
}

void UiThreadView::TurnStatusRed() {
    Apply([](cycle::WindowOperations& window) { window.TurnStatusRed(); });
}

void UiThreadView::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    auto bounded = display::Bounded(text);
    Note([&](run_record::RunFacts& facts) {
        facts.labels[static_cast<std::size_t>(label) - 1] = bounded;
    });
    Apply([label, text = std::move(bounded)](cycle::WindowOperations& window) {
        window.SetValueLabel(label, text);
    });
}

void UiThreadView::ShowCloseButton() {
    Apply([](cycle::WindowOperations& window) { window.ShowCloseButton(); });
}

void UiThreadView::StopIndicator() {
    Apply([](cycle::WindowOperations& window) { window.StopIndicator(); });
}

void UiThreadView::MarkTaskCancelled() {
    Apply([](cycle::WindowOperations& window) { window.MarkTaskCancelled(); });
}

void UiThreadView::CloseWindow() {
    Apply([](cycle::WindowOperations& window) { window.CloseWindow(); });
}

bool UiThreadView::RunOnUiThread(std::function<void()> step) {
    if (std::this_thread::get_id() == uiThread) {
        {
            std::lock_guard lock(mutex);
            if (!window) return false;
        }
        step();
        return true;
    }

    // Shared with the queued operation, which may outlive this call when the
    // window goes while the step is still queued.
    auto state = std::make_shared<StepState>(StepState::Queued);
    Post([this, state, step = std::move(step)](cycle::WindowOperations&) {
        {
            std::lock_guard lock(mutex);
            *state = StepState::Running;
        }
        step();  // may close the window, which detaches this view
        std::lock_guard lock(mutex);
        *state = StepState::Done;
        stepChanged.notify_all();
    });

    std::unique_lock lock(mutex);
    // A step that has begun is waited for even when it closes the window; one
    // still queued is given up once the window is gone, since nothing will run it.
    stepChanged.wait(lock, [&] {
        return *state == StepState::Done || (*state == StepState::Queued && !window);
    });
    return *state == StepState::Done;
}

// Kept by the view, not handed to the window: the program reads it after the
// window is gone.
void UiThreadView::RecordOutcome(const cycle::CycleOutcome& outcome) {
    Note([&](run_record::RunFacts& facts) {
        facts.outcome = outcome;
        facts.duration = run_record::SinceStart();
    });
    receiptsSent = outcome.receiptsSent;
}

run_record::RunFacts UiThreadView::Facts() const {
    std::lock_guard lock(mutex);
    return facts;
}

// Whether or not the window still exists: the record tells what the job
// found, also when nobody was left to see it.
void UiThreadView::Note(const std::function<void(run_record::RunFacts&)>& change) {
    std::lock_guard lock(mutex);
    change(facts);
}

void UiThreadView::Apply(Operation op) {
    if (std::this_thread::get_id() != uiThread) return Post(std::move(op));
    cycle::WindowOperations* target;
    {
        std::lock_guard lock(mutex);
        target = window;
    }
    if (target) op(*target);
}

void UiThreadView::Post(Operation op) {
    std::lock_guard lock(mutex);
    if (!window) return;
    queue.push_back(std::move(op));
    // Woken under the lock: the wake-up's target lives while the window does,
    // and the UI thread, which takes the lock before it looks, sees all this
    // thread wrote.
    wakeUp();
}

void UiThreadView::DeliverNext() {
    Operation op;
    cycle::WindowOperations* target;
    {
        std::lock_guard lock(mutex);
        if (!window || queue.empty()) return;
        op = std::move(queue.front());
        queue.pop_front();
        target = window;
    }
    op(*target);
}

}  // namespace app
