#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FaultGuard.h"

// What the fault guard's tests need of the platform they run on.
namespace fault_test {

// Faulting functions: hidden from the sanitizers so that the processor itself
// faults, as it would in a broken library.
#define NO_SANITIZE gnu::noinline, gnu::no_sanitize("address", "undefined", "thread")

struct FaultCase {
    const char* name;
    posapi::LibraryFunction function;
    std::string message;  // regular expression

    friend void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }
};

// The test program's file name as a fault message names it (a regular expression).
extern const char kOwnModule[];

// Faults that only this platform raises, or whose message differs here, with
// the message each must give.
std::vector<FaultCase> PlatformFaultCases();

// A reply pointer that the caller of the library cannot read: the guard must
// catch the fault while it measures the reply.
inline const char16_t* BadReplyPointer() {
    return reinterpret_cast<const char16_t*>(0x20);
}

// Runs `body` on a thread of its own with a small stack, so that an overflow
// comes quickly, and waits for it.
void OnSmallStack(const std::function<void()>& body);

#if defined(_WIN32)
// The exit code of a process that a null read ended.
inline constexpr int kAccessViolationExitCode = static_cast<int>(0xC0000005);

// Lets a fault that nobody handles end the process at once with the fault's
// code, rather than through the system's crash reporting (a debugger under Wine).
void LetUnhandledFaultsEndTheProcess();
#endif

}  // namespace fault_test
