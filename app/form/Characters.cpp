/*
 * Finds where a UTF-16 text may be cut without splitting a character; code units in the listed
 * mark ranges stay with the unit before them.
 */
#include "form/Characters.h"

namespace characters {
namespace {

bool IsCombiningMark(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

}  // namespace

bool IsBoundary(std::u16string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    const char16_t c = text[at];
    const char16_t before = text[at - 1];
    // A low surrogate right after a high one completes a pair, so cutting here would split it.
    if (c >= 0xDC00 && c <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF) return false;
    return !IsCombiningMark(c);
}

}  // namespace characters
