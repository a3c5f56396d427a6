#pragma once

#include <string>
#include <string_view>

#include "Utf16.h"

// Windows' UTF-16 texts and the UTF-8 of the portable code and its messages.
inline std::wstring Wide(std::string_view utf8) {
    const auto utf16 = posapi::Utf8ToUtf16(utf8);
    return {utf16.begin(), utf16.end()};
}

inline std::string Utf8(std::wstring_view wide) {
    return posapi::Utf16ToUtf8({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}
