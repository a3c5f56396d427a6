#pragma once

#include <string>
#include <string_view>

namespace posapi {

// Conversions between the library's UTF-16 texts and UTF-8. Malformed input
// (a lone surrogate, a bad UTF-8 sequence) becomes U+FFFD rather than a failure:
// these carry messages and replies to show, never data to round-trip.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace posapi
