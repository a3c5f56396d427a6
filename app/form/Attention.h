#pragma once

// What a failed window does to be seen and closed, the same in every
// toolkit's window. Its close button takes the keyboard focus, so that Return
// or Escape close it at once; where another program is in use (a scheduled
// run behind the till), the focus waits there until the user switches to the
// window, which asks for attention instead of taking the keyboard.
namespace attention {

struct AfterFailure {
    bool focusCloseButton;
    bool askForAttention;
};

constexpr AfterFailure WhenFailed(bool windowActive) {
    return {true, !windowActive};
}

}  // namespace attention
