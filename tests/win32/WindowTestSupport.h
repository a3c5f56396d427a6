#pragma once

#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>

#include "form/FormLayout.h"

// Runs the messages of this thread, as the program's loop does, until `done`
// holds or `limitMs` passed. A quit message posted by a window that closed is
// passed over: each test has windows of its own.
template <typename Condition>
bool PumpUntil(Condition done, int limitMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Runs the messages waiting now and those they cause for `ms`.
inline void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

// A child window's rectangle in its parent's client coordinates.
inline layout::Rect RectIn(HWND parent, HWND child) {
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&box), 2);
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

inline std::u16string TextOf(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(
        window, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

inline std::u16string Utf16(const char16_t* text) {
    return text;
}

namespace layout {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << "x" << rect.height;
}
}  // namespace layout
