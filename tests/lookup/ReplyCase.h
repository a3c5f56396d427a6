#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the reply-lookup harness and the table of reply cases share: one
// lookup on a UTF-8 reply, printed as one line.
namespace reply_case {

enum class Mode {
    kValue,        // text:... or datetime:YYYY-MM-DDTHH:MM:SS.mmm
    kText,         // text: and JsonValueText of the value
    kIsTrue,       // True or False
    kEqualsTrue,   // EqualsBool(value, true): True or False
    kEqualsFalse,  // EqualsBool(value, false): True or False
};

// The harness's options before the path: none, --text, --istrue,
// --equals true, --equals false. Nothing when they are not one of these.
std::optional<Mode> ModeFromArguments(const std::vector<std::string_view>& options);

// Looks `path` up in `reply` and gives the one line (without its line feed):
// the result as the mode says, or "error: " and the failure's message. A
// backslash, line feed and carriage return are written as \\, \n and \r.
std::string RunCase(Mode mode, std::string_view replyUtf8, std::string_view pathUtf8);

}  // namespace reply_case
