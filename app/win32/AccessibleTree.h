#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "form/FormLayout.h"

// What a screen reader meets in the window's client area through MSAA: the
// shared table's tree (AccessibleControls.h). The bands and the separator,
// which the window draws itself, are objects of their own, each where the
// layout has it; every other control is the system control's own object, with
// the table's role (AccessibleRoles.h).
namespace msaa {

struct ControlTree {
    HWND window = nullptr;
    layout::FormLayout placed;
    // Every control that is a window of its own, by its name in the table.
    std::vector<std::pair<std::string_view, HWND>> controls;
};

// The program's window's answer to WM_GETOBJECT: its frame's object with the
// table's role for the window, its client area's object the table's tree
// (while `tree` is still null, the system's); 0 for any other object, which it
// leaves to the system. The objects handed out keep `tree`, and answer as
// nothing once the window is gone.
LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam,
                              const std::shared_ptr<const ControlTree>& tree);

}  // namespace msaa
