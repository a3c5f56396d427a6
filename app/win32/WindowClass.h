#pragma once

#include <windows.h>

// Registers a window class of this program once, with an arrow cursor and no
// background of its own (its windows paint all of themselves). Returns 0
// when the system refuses.
inline ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}
