#include <windows.h>

#include <QWidget>

#include "TaskbarEntry.h"

// Windows leaves tool windows off the taskbar unless they ask for a button,
// which it reads as the window is shown.
void StandOnTaskbar(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_APPWINDOW);
}
