#include "MessageText.h"

#include "Utf16.h"

namespace posapi::message_text {
namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// How many code units the character at the start of `text` takes: 2 for a
// surrogate pair, else 1.
std::size_t UnitsOfFirst(std::u16string_view text) {
    return text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
}

char32_t CodePoint(std::u16string_view character) {
    if (character.size() < 2) return character[0];
    return 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00);
}

}  // namespace

bool IsInvisible(char32_t c) {
    return c < 0x20 ||                        // C0 controls
           (c >= 0x7F && c <= 0xA0) ||        // DEL, C1 controls, no-break space
           c == 0xAD ||                       // soft hyphen
           c == 0x34F ||                      // combining grapheme joiner
           c == 0x61C ||                      // Arabic letter mark
           c == 0x115F || c == 0x1160 ||      // Hangul fillers
           c == 0x1680 ||                     // Ogham space mark
           c == 0x17B4 || c == 0x17B5 ||      // Khmer inherent vowels
           (c >= 0x180B && c <= 0x180F) ||    // Mongolian variation selectors, vowel separator
           (c >= 0x2000 && c <= 0x200F) ||    // spaces, zero-width characters, LRM, RLM
           (c >= 0x2028 && c <= 0x202F) ||    // line and paragraph separators, bidi embeddings
           (c >= 0x205F && c <= 0x206F) ||    // word joiner, invisible operators, bidi isolates
           c == 0x2800 ||                     // braille blank
           c == 0x3000 || c == 0x3164 ||      // ideographic space, Hangul filler
           (c >= 0xD800 && c <= 0xDFFF) ||    // surrogates without their pair
           (c >= 0xE000 && c <= 0xF8FF) ||    // private use
           (c >= 0xFDD0 && c <= 0xFDEF) ||    // noncharacters
           (c >= 0xFE00 && c <= 0xFE0F) ||    // variation selectors
           c == 0xFEFF ||                     // byte-order mark, zero-width no-break space
           c == 0xFFA0 ||                     // halfwidth Hangul filler
           (c >= 0xFFF0 && c <= 0xFFFB) ||    // unassigned, interlinear annotation
           (c & 0xFFFE) == 0xFFFE ||          // the noncharacters at each plane's end
           (c >= 0x1BCA0 && c <= 0x1BCA3) ||  // shorthand format controls
           (c >= 0x1D173 && c <= 0x1D17A) ||  // musical format controls
           (c >= 0xE0000 && c <= 0xE0FFF) ||  // tags, variation selectors supplement
           c >= 0xF0000;                      // supplementary private use
}

std::string CodeOf(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code = "U+";
    for (int shift = 20; shift >= 0; shift -= 4)
        if (shift < 16 || (c >> shift) != 0) code.push_back(kHex[(c >> shift) & 0xF]);
    return code;
}

std::string Character(std::u16string_view text) {
    const std::u16string_view character = text.substr(0, UnitsOfFirst(text));
    const char32_t c = CodePoint(character);
    if (IsInvisible(c)) return CodeOf(c);
    // Appended, not joined with +, which GCC 12's optimiser misreads as overlapping copies.
    std::string quoted = "'";
    quoted.append(Utf16ToUtf8(character)).push_back('\'');
    return quoted;
}

std::string Quoted(std::u16string_view text, std::size_t limit) {
    std::string out = "\"";
    std::size_t taken = 0;
    while (taken < text.size()) {
        const std::size_t units = UnitsOfFirst(text.substr(taken));
        if (taken + units > limit) break;
        const std::u16string_view character = text.substr(taken, units);
        const char32_t c = CodePoint(character);
        if (IsInvisible(c))
            out.append("<").append(CodeOf(c)).append(">");
        else
            out.append(Utf16ToUtf8(character));
        taken += units;
    }
    return out.append(taken < text.size() ? "...\"" : "\"");
}

}  // namespace posapi::message_text
