#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters and texts from a reply as a failure message quotes them. A
// character that cannot be seen, or may look like another (controls, format
// and bidi controls such as a byte-order mark or a zero-width space, spaces
// other than the blank, private-use code points, noncharacters, a surrogate
// without its pair), is written as its code, U+FEFF, so that the message shows
// what the reply really holds.
namespace posapi::message_text {

bool IsInvisible(char32_t c);

// The code of a character: "U+" and at least four uppercase hex digits.
std::string CodeOf(char32_t c);

// The character that starts `text` (both halves of a surrogate pair), as
// 'x' or as its code. `text` is not empty.
std::string Character(std::u16string_view text);

// A text in double quotes, cut after `limit` code units with "...";
// invisible characters as <U+FEFF>.
std::string Quoted(std::u16string_view text, std::size_t limit);

}  // namespace posapi::message_text
