#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The messages of failures that the guarded calls find themselves, worded
// alike on every platform. `function` is the library function's name.
namespace posapi::guard_messages {

// The library function returned a null pointer instead of a reply.
std::string NoReply(std::string_view function);

// The reply's text runs into memory that cannot be read before its
// terminating NUL: the library returned a bad pointer or an unterminated text.
std::string UnreadableReply(std::string_view function, std::uintptr_t address);

// The library aborted the process (abort()) while the call ran.
std::string Aborted(std::string_view function);

// An address as the messages write it: 0x followed by lowercase hex digits.
std::string Hex(std::uintptr_t value);

}  // namespace posapi::guard_messages
