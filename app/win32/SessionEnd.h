#pragma once

#include <windows.h>

// Asks Windows to hold an ending session while a window's job runs, with the
// reason shown to the user (ShutdownBlockReasonCreate): an upload in progress
// is never cut off. The window also refuses WM_QUERYENDSESSION meanwhile.
class SessionEndHold {
public:
    SessionEndHold() = default;
    ~SessionEndHold() { Release(); }
    SessionEndHold(const SessionEndHold&) = delete;
    SessionEndHold& operator=(const SessionEndHold&) = delete;

    void Hold(HWND window, const wchar_t* reason);
    // Lets the session end; before the window is destroyed.
    void Release();

private:
    HWND window = nullptr;  // while a reason is given
};
