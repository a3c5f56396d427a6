// Asks the program to close as the Task Scheduler does when a task reaches
// its time limit: WM_CLOSE posted to the program's window, from another
// process, with nothing forced after it. Exits with 0 when it found a window
// to ask, 1 when there was none.
#include <windows.h>

namespace {

BOOL CALLBACK PostCloseToProgramWindow(HWND window, LPARAM posted) {
    wchar_t className[64] = {};
    GetClassNameW(window, className, static_cast<int>(sizeof className / sizeof *className));
    // The program's main window, also while it is hidden (closing during an
    // upload hides it until the upload has returned).
    if (lstrcmpW(className, L"TForm1") == 0 && PostMessageW(window, WM_CLOSE, 0, 0)) {
        ++*reinterpret_cast<int*>(posted);
    }
    return TRUE;
}

}  // namespace

int main() {
    int posted = 0;
    EnumWindows(&PostCloseToProgramWindow, reinterpret_cast<LPARAM>(&posted));
    return posted > 0 ? 0 : 1;
}
