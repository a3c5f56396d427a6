#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Failure.h"
#include "JsonValue.h"
#include "ReplyLookup.h"
#include "Utf16.h"

// How a fuzz input becomes a lookup, shared by the fuzzer and the test that
// replays what it found. The first byte picks the path (its low four bits) and
// the encoding of the rest, the reply: UTF-8 when the high bit is clear (so a
// text file with a leading letter is a valid input), else raw UTF-16LE, which
// reaches lone surrogates and any code unit.
namespace reply_fuzz {

inline constexpr std::u16string_view kPaths[16] = {
    u"success",
    u"errorCode",
    u"message",
    u"network.\"success\"",
    u"network.\"message\"",
    u"database.\"success\"",
    u"database.\"message\"",
    u"registerNo",
    u"branchNo",
    u"posId",
    u"extraInfo.\"countBill\"",
    u"extraInfo.\"countLottery\"",
    u"dbDirPath",
    u"a.b.c",
    u"\"x y\".z",
    u"a..b",
};

inline std::u16string ReplyOf(const std::uint8_t* data, std::size_t size, bool utf16) {
    if (!utf16) return posapi::Utf8ToUtf16({reinterpret_cast<const char*>(data), size});
    std::u16string reply(size / 2, u'\0');
    for (std::size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return reply;
}

// Looks the input's path up and puts the value through every operation on it.
// A Failure is a fine outcome; anything else escapes to the caller.
inline void LookUp(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::u16string_view path = kPaths[data[0] & 0x0F];
    const std::u16string reply = ReplyOf(data + 1, size - 1, (data[0] & 0x80) != 0);
    try {
        const posapi::JsonValue value = posapi::GetJsonValue(reply, path);
        (void)posapi::JsonValueText(value);
        (void)posapi::EqualsBool(value, false);
        (void)posapi::IsTrue(value);
    } catch (const posapi::Failure&) {
    }
}

}  // namespace reply_fuzz
