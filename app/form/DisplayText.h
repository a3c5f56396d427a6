#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts from the library or from a failure, made fit to show. They are shown
// as plain text exactly as sent, but not at any length: a label, a tooltip or
// the clipboard gets at most kDisplayLimit code units of them, so that a reply
// of many megabytes cannot hold up the window.
namespace display {

inline constexpr std::size_t kDisplayLimit = 4000;

// `text` when it is no longer than `limit`; otherwise its beginning, cut
// where no character is split, followed by "…".
std::u16string Bounded(std::u16string_view text, std::size_t limit = kDisplayLimit);

}  // namespace display
