#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "JsonValue.h"

namespace posapi {

// Where the member that a path names lies in a reply.
struct MemberSearch {
    enum class Outcome {
        kFound,         // the value starts at `offset`
        kMissing,       // a name is absent, or the path stops at a scalar or a non-object top
        kThroughArray,  // names[`nameIndex`] holds an array and more names follow
    };
    Outcome outcome = Outcome::kMissing;
    std::size_t offset = 0;
    std::size_t nameIndex = 0;
};

// Reads the first complete JSON value of `text` and ignores what follows it,
// checking all of that value, and walks `names` from the top-level object:
// names match member names without regard to the case of A-Z, and where an
// object repeats a name the last occurrence counts. One pass, no tree is built,
// no recursion: objects and arrays may nest to any depth, at a bit of memory a
// level. Throws Failure, with the 1-based character position, when the text is
// no JSON value: a character no token starts with, a bad \u escape, a wrong
// token between members, an integer outside the signed 64-bit range, a number
// beyond a double, or a value not closed in time.
MemberSearch FindMember(std::u16string_view text, const std::vector<std::u16string>& names);

// The value that starts at `offset` of a text FindMember has accepted, as the
// lookup gives it: a string decoded and put through date detection, a number
// as text, true/false as "True"/"False", null, an object or an array as the
// empty text.
JsonValue ReadValueAt(std::u16string_view text, std::size_t offset);

}  // namespace posapi
