#include "CRunTimes_windows.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstddef>
#include <utility>

namespace posapi::c_run_times {
namespace {

constexpr std::array<const char*, 9> kNames = {"msvcrt.dll",   "ucrtbase.dll", "msvcr120.dll",
                                               "msvcr110.dll", "msvcr100.dll", "msvcr90.dll",
                                               "msvcr80.dll",  "msvcr71.dll",  "msvcr70.dll"};

using SignalHandler = void(__cdecl*)(int);

struct RunTime {
    SignalHandler(__cdecl* signal)(int, SignalHandler) = nullptr;
    int(__cdecl* raise)(int) = nullptr;
    SignalHandler previous = SIG_DFL;  // what SIGABRT did before ours
};

// Written under the lock before a run-time gets our handler; read by the
// handler afterwards.
std::array<RunTime, kNames.size()> gRunTimes;
void (*gOnAbort)() = nullptr;
SRWLOCK gLock = SRWLOCK_INIT;

template <std::size_t Index>
void __cdecl OnAbort(int signal) {
    const RunTime& runTime = gRunTimes[Index];
    runTime.signal(SIGABRT, &OnAbort<Index>);
    gOnAbort();
    // Not ours to take: as if we had never been there.
    if (runTime.previous == SIG_IGN) return;
    if (runTime.previous != SIG_DFL) {
        runTime.previous(signal);
        return;
    }
    runTime.signal(SIGABRT, SIG_DFL);
    runTime.raise(SIGABRT);
}

// One handler per run-time, so that each knows whose table called it.
template <std::size_t... Index>
constexpr std::array<SignalHandler, sizeof...(Index)> Handlers(std::index_sequence<Index...>) {
    return {&OnAbort<Index>...};
}

template <class Function>
Function Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

bool IsCRunTime(std::string_view module) {
    const auto sameLetter = [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
    };
    for (std::string_view name : kNames)
        if (std::equal(module.begin(), module.end(), name.begin(), name.end(), sameLetter))
            return true;
    return false;
}

void ArmAbortHandlers(void (*onAbort)()) {
    static constexpr auto kHandlers = Handlers(std::make_index_sequence<kNames.size()>());
    AcquireSRWLockExclusive(&gLock);
    gOnAbort = onAbort;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        RunTime& runTime = gRunTimes[i];
        HMODULE module = nullptr;
        if (runTime.signal ||
            !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, kNames[i], &module))
            continue;
        const auto signal = Export<decltype(runTime.signal)>(module, "signal");
        const auto raise = Export<decltype(runTime.raise)>(module, "raise");
        if (!signal || !raise) continue;
        runTime.signal = signal;
        runTime.raise = raise;
        runTime.previous = signal(SIGABRT, kHandlers[i]);
        if (runTime.previous == SIG_ERR) runTime.previous = SIG_DFL;
    }
    ReleaseSRWLockExclusive(&gLock);
}

}  // namespace posapi::c_run_times
