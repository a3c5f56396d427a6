/*
 * Builds the messages for the guard's own failures, each naming the PosAPI function, and writes
 * addresses in lowercase hex after 0x.
 */
#include "GuardMessages.h"

#include <cinttypes>
#include <cstdio>

namespace posapi::guard_messages {

std::string NoReply(std::string_view function) {
    return "The PosAPI function " + std::string(function) + " returned no reply";
}

std::string UnreadableReply(std::string_view function, std::uintptr_t address) {
    return "The reply of the PosAPI function " + std::string(function) +
           " could not be read: it has no end before unreadable memory at address " + Hex(address);
}

std::string Aborted(std::string_view function) {
    return "The PosAPI function " + std::string(function) + " aborted";
}

std::string Hex(std::uintptr_t value) {
    // Room for "0x", two hex digits per byte of the value and the NUL: 19 characters for a 64-bit
    // address, so snprintf never cuts the text short.
    char text[2 + 2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, value);
    return text;
}

}  // namespace posapi::guard_messages
