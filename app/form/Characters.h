#pragma once

#include <cstddef>
#include <string_view>

// What a character is in a UTF-16 text, for every place that cuts one: the
// fitting of a text into a label and the bound on a text's length. One
// character may take several code units: a surrogate pair, or a letter with
// the combining marks that follow it.
namespace characters {

// What stands where a text was cut.
inline constexpr char16_t kEllipsis[] = u"…";

// Whether a text may be cut before its code unit `at`: never inside a
// surrogate pair nor before a combining mark, which belongs to the character
// before it. The text's two ends are always boundaries.
bool IsBoundary(std::u16string_view text, std::size_t at);

}  // namespace characters
