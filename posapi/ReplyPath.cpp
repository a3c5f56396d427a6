/*
 * Splits a lookup path into member names separated by full stops. A quoted name runs to the next
 * double quote. A bare name ends at a blank, quote, full stop, colon, comma or bracket. An
 * unclosed quote, an empty bare name, or any character other than a full stop after a name throws
 * Failure with the 1-based position.
 */
#include "ReplyPath.h"

#include "Failure.h"
#include "Utf16.h"

namespace posapi {
namespace {

bool EndsBareName(char16_t c) {
    switch (c) {
        case u' ':
        case u'"':
        case u'.':
        case u':':
        case u',':
        case u'[':
        case u']':
        case u'{':
        case u'}':
            return true;
        default:
            return false;
    }
}

[[noreturn]] void FailPath(std::u16string_view path, std::size_t at, const char* what) {
    throw Failure("Malformed path \"" + Utf16ToUtf8(path) + "\": " + what + " at character " +
                  std::to_string(at + 1));
}

}  // namespace

std::vector<std::u16string> ParseReplyPath(std::u16string_view path) {
    if (path.empty()) throw Failure("The path is empty: it must name at least one member");
    std::vector<std::u16string> names;
    std::size_t i = 0;
    for (;;) {
        if (i < path.size() && path[i] == u'"') {
            const std::size_t close = path.find(u'"', i + 1);
            if (close == std::u16string_view::npos)
                FailPath(path, i, "a quoted name is not closed");
            // A quoted name may be empty or hold full stops and has no escapes. For example,
            // "a.b".c gives {a.b, c}.
            names.emplace_back(path.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t begin = i;
            while (i < path.size() && !EndsBareName(path[i])) ++i;
            if (i == begin) FailPath(path, i, "expected a member name");
            names.emplace_back(path.substr(begin, i - begin));
        }
        if (i == path.size()) return names;
        // For example, "a b" fails at character 2: the blank ends the bare name but is no full
        // stop. A trailing full stop, as in "a.", fails on the next pass as an empty name.
        if (path[i] != u'.') FailPath(path, i, "expected '.' between member names");
        ++i;
    }
}

}  // namespace posapi
