#pragma once

#include <windows.h>

#include "Resources.h"

// The program's icon at the size the system wants for `width` x `height`
// (SM_CXICON/SM_CYICON, or SM_CXSMICON/SM_CYSMICON for the caption and the
// taskbar), picked from the sizes in the .ico. Shared: never destroyed.
inline HICON ProgramIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                         IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

// Registers a window class of this program once, with an arrow cursor and no
// background of its own (its windows paint all of themselves). A top-level
// window's class has the program's icon, large and small. Returns 0 when the
// system refuses.
inline ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, bool withIcon = false) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (withIcon) {
        windowClass.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
        windowClass.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    }
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}
