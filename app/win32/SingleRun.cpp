#include "SingleRun.h"

#include "Main.h"
#include "PosApi.h"
#include "Utf16.h"
#include "form/FormDesign.h"

namespace {

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The window property that marks a run's window with its guard.
std::wstring MarkOf(const std::string& name) {
    return L"Tolvex.SendData." + Wide(name);
}

struct RunningWindowSearch {
    std::wstring mark;
    HWND found = nullptr;
};

// A window of the program's class marked for the guard searched for.
BOOL CALLBACK FindRunningWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<RunningWindowSearch*>(context);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (lstrcmpW(className, TForm1::kClassName) != 0 || !GetPropW(window, search.mark.c_str()))
        return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

bool SingleRun::Take(const std::string& name) {
    // Creating a mutex in the global namespace needs no extra rights.
    mutex = CreateMutexW(nullptr, TRUE, (L"Global\\" + Wide(name)).c_str());
    const DWORD error = GetLastError();
    // Made by another user's run, it exists but may not be opened by this one.
    another = mutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    if (another) RaiseRunningWindow(name);
    return !another;
}

SingleRun::~SingleRun() {
    if (!mutex) return;
    if (!another) ReleaseMutex(mutex);
    CloseHandle(mutex);
}

std::string SingleRun::LibraryPath() {
    HMODULE library = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&sendData), &library))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(library, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    CharUpperBuffW(path, length);
    return posapi::Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(path), length));
}

void MarkAsRunningWindow(HWND window, const std::string& name) {
    SetPropW(window, MarkOf(name).c_str(), reinterpret_cast<HANDLE>(1));
}

void RaiseRunningWindow(const std::string& name) {
    RunningWindowSearch search{MarkOf(name)};
    EnumWindows(&FindRunningWindow, reinterpret_cast<LPARAM>(&search));
    // Not there while it starts, once it is closing, or in another session.
    HWND running = search.found;
    if (!running || !IsWindowVisible(running)) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
}
