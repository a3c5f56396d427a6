#include "SingleRun.h"

#include "Main.h"
#include "form/FormDesign.h"

namespace {

// In the global namespace: one guard for the computer, since the library's
// database is the computer's. Creating a mutex there needs no extra rights.
constexpr wchar_t kMutexName[] = L"Global\\Tolvex.SendData.Run";

}  // namespace

SingleRun::SingleRun() : mutex(CreateMutexW(nullptr, TRUE, kMutexName)) {
    const DWORD error = GetLastError();
    // Made by another user's run, it exists but may not be opened by this one.
    another = mutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
}

SingleRun::~SingleRun() {
    if (!mutex) return;
    if (!another) ReleaseMutex(mutex);
    CloseHandle(mutex);
}

void RaiseRunningWindow() {
    HWND running =
        FindWindowW(TForm1::kClassName, reinterpret_cast<const wchar_t*>(design::kCaption));
    // Not there while it starts, once it is closing, or in another session.
    if (!running || !IsWindowVisible(running)) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
}
