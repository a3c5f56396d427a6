#pragma once

// What a key pressed in the window does, the same in every toolkit's window.
// A failed window closes with Return, the keypad's Enter and Escape, as its
// close button does; while the cycle runs they do nothing, since nothing may
// end the program then. The copy shortcut copies the status text whenever the
// window is active, wherever its focus is.
namespace design {

enum class WindowKey { Return, KeypadEnter, Escape, Copy, Other };
enum class KeyAction { None, Close, CopyStatus };

constexpr KeyAction ActionOfKey(WindowKey key, bool closeButtonShown) {
    switch (key) {
        case WindowKey::Return:
        case WindowKey::KeypadEnter:
        case WindowKey::Escape:
            return closeButtonShown ? KeyAction::Close : KeyAction::None;
        case WindowKey::Copy:
            return KeyAction::CopyStatus;
        case WindowKey::Other:
            break;
    }
    return KeyAction::None;
}

}  // namespace design
