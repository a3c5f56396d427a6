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
// violation, the address read or written. Faults anywhere else are not
// touched. One implementation per platform. On Windows it is any exception
// that escapes the call, whatever its code, and abort() during the call.
GuardedReply CallGuarded(LibraryFunction function, const char* name);

}  // namespace posapi
