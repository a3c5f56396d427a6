#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cycle {

// The value labels of the window, numbered as the controls cxLabel1..cxLabel9.
enum class ValueLabel {
    cxLabel1 = 1,
    cxLabel2,
    cxLabel3,
    cxLabel4,
    cxLabel5,
    cxLabel6,
    cxLabel7,
    cxLabel8,
    cxLabel9
};

// What the job found, as the completion step will report it.
struct CycleOutcome {
    bool receiptsSent = false;
    // The upload reply's errorCode, as text, where that reply refused the
    // receipts; the tax authority's reason beside its message.
    std::optional<std::u16string> taxAuthorityCode;
};

// The changes the send cycle makes to its window.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    virtual void SetStatusText(const std::u16string& text) = 0;
    virtual void TurnStatusRed() = 0;
    virtual void SetValueLabel(ValueLabel label, const std::u16string& text) = 0;
    virtual void ShowCloseButton() = 0;
    virtual void StopIndicator() = 0;
    // Marks the job in LTask as cancelled; this interrupts nothing.
    virtual void MarkTaskCancelled() = 0;
    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;
};

// What the send cycle needs of its window.
//
// The cycle calls the operations from its worker thread; an implementation
// forwards each to the UI thread without blocking, and they must reach the
// widgets in the order they were made. Once the window is gone they do nothing.
class WindowView : public WindowOperations {
public:
    // Runs `step` on the UI thread after every update made before it, and
    // returns once it has run. When the window is gone, or goes before the
    // step could run, the step is dropped and this returns false: the caller
    // must never be left waiting for a window that no longer exists.
    virtual bool RunOnUiThread(std::function<void()> step) = 0;
    // Told by the job before it hands over its completion step: whether the
    // receipts were sent, as that step finds, and the tax authority's code. A
    // window closed by the system never runs the step, yet the program must
    // still know what happened to the receipts. Any thread; kept even when the
    // window is gone.
    virtual void RecordOutcome(const CycleOutcome& outcome) = 0;
};

}  // namespace cycle
