#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The labels' tooltips: one tooltip control with a tool for each label, which
// asks for its text when it shows. Made when the mouse first comes over the
// window: a run nobody watches, such as a scheduled one, does without their
// cost at start.
class LabelTooltips {
public:
    // The text to show for a label (tooltip::TextOf), or an empty one. A
    // text that is not empty ends where its string does, with a NUL after it.
    using TextOf = std::function<std::u16string_view(HWND label)>;

    LabelTooltips() = default;
    ~LabelTooltips();
    LabelTooltips(const LabelTooltips&) = delete;
    LabelTooltips& operator=(const LabelTooltips&) = delete;

    // Once; later calls do nothing. Without a tooltip control the texts stay
    // reachable on the clipboard and to screen readers.
    void Create(HWND window, const std::vector<HWND>& labels);
    HWND Handle() const { return tooltip; }
    // Answers the tooltip's WM_NOTIFY; true when it was the tooltip's.
    bool OnNotify(const NMHDR& header, const TextOf& textOf) const;

private:
    HWND tooltip = nullptr;
};
