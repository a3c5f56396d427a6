#pragma once

#include <windows.h>

#include <string>

// The run guard (form/RunGuard.h) on Windows: a named mutex in the global
// namespace, so that it holds across users and sessions, held for the whole
// run. The system releases it when the process ends, however it ends, so a
// run that crashed blocks no later one.
class SingleRun {
public:
    SingleRun() = default;
    ~SingleRun();
    SingleRun(const SingleRun&) = delete;
    SingleRun& operator=(const SingleRun&) = delete;

    // Takes the guard named `name`; false when another run holds it, whose
    // window is then brought to the front where this session shows it.
    bool Take(const std::string& name);
    // The PosAPI library file that defines sendData, in upper case, as file
    // names on Windows ignore case.
    static std::string LibraryPath();

private:
    HANDLE mutex = nullptr;
    bool another = false;
};

// Marks `window` as the one a later start of the guard named `name` raises.
void MarkAsRunningWindow(HWND window, const std::string& name);
// Brings the window marked for the guard `name` to the front, where this
// session shows it.
void RaiseRunningWindow(const std::string& name);
