#pragma once

#include <cstddef>

namespace posapi {

using LibraryFunction = const char16_t* (*)();

// What a guarded library call read: the reply pointer and its length in code
// units up to the terminating NUL (0 for a null pointer).
struct GuardedReply {
    const char16_t* text = nullptr;
    std::size_t length = 0;
};

// Calls `function` (the library function named `name`) and measures its
// reply, turning a processor fault that happens meanwhile (access violation,
// bus error, illegal instruction, arithmetic fault) into a Failure whose
// message names the fault, the address, the module and, for an access
// violation, the address read or written. A fault while the reply is measured
// says that the reply could not be read (guard_messages::UnreadableReply), and
// an abort() inside the call becomes a Failure too (guard_messages::Aborted).
// On Windows the guard takes any exception that escapes the call, whatever its
// code. Faults anywhere else are not touched. One implementation per platform.
GuardedReply CallGuarded(LibraryFunction function, const char* name);

}  // namespace posapi
