#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace posapi {

// What an exception that escaped a library call tells of itself, noted while
// the system dispatches it. Plain data: noting it allocates nothing.
struct EscapedException {
    static constexpr std::size_t kMessageLimit = 4096;  // UTF-16 code units kept
    static constexpr int kCallerLimit = 8;

    DWORD code = 0;
    std::uintptr_t address = 0;  // where the system says it happened
    ULONG_PTR accessKind = 0;    // for an access violation: 0 read, 1 write, 8 execute
    std::uintptr_t dataAddress = 0;
    // For an exception raised by software: the return addresses up the stack
    // from where it was raised, innermost first.
    std::array<std::uintptr_t, kCallerLimit> callers{};
    int callerCount = 0;
    // A Delphi exception's message, as far as it could be read.
    std::array<char16_t, kMessageLimit> message{};
    std::size_t messageLength = 0;
    bool messageCut = false;
};

// Notes `record`, raised in `context` below the stack address `top`. Reads
// the library's memory only where it is committed and readable.
void NoteEscapedException(const EXCEPTION_RECORD& record, const CONTEXT& context,
                          std::uintptr_t top, EscapedException& escaped);

// The message of the failure it becomes: for a processor fault its name, the
// address and module of the faulting instruction and, for an access
// violation, the address read or written; for a Delphi exception with a
// message, that message; for any other, its code and where it was raised.
std::string DescribeEscapedException(const EscapedException& escaped);

}  // namespace posapi
