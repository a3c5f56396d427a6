#pragma once

#include <windows.h>

// One run of the program at a time on this computer, whoever starts it: a
// named mutex held for the whole run. The system releases it when the process
// ends, however it ends, so a run that crashed blocks no later one.
class SingleRun {
public:
    SingleRun();
    ~SingleRun();
    SingleRun(const SingleRun&) = delete;
    SingleRun& operator=(const SingleRun&) = delete;

    // True when another run holds the guard: this one must do nothing.
    bool AnotherRunInProgress() const { return another; }

private:
    HANDLE mutex = nullptr;
    bool another = false;
};

// Brings the running program's window to the front, where this session shows it.
void RaiseRunningWindow();
