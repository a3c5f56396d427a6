#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fitting a text into a label of fixed size without a toolkit's help: where
// to cut it so that no character is split, how it wraps into lines, and how
// it ends with "…" where it does not fit. The toolkit supplies the measure.
namespace fitting {

inline constexpr char16_t kEllipsis[] = u"…";

// The width in pixels of a text drawn on one line in the label's font.
using Measure = std::function<int(std::u16string_view)>;

// Whether a text may be cut before its code unit `at`: never inside a
// surrogate pair nor before a combining mark, which belongs to the character
// before it. The text's two ends are always boundaries.
bool IsCharacterBoundary(std::u16string_view text, std::size_t at);

// One line: `text` when it fits `width`; otherwise its end, cut on a whole
// character, after "…", as a right-aligned value whose end matters shows it.
std::u16string ElideStart(std::u16string_view text, int width, const Measure& measure);

struct Lines {
    std::vector<std::u16string> lines;
    bool cut = false;  // the text did not fit: the last line ends with "…"
};

// The lines of `text` word-wrapped to `width`, at most `maxLines` of them.
// Lines break at line feeds (CR LF, LF or CR), else after the last blank that
// lets the line fit, else inside a word too long for a line. When the text
// needs more lines, the last one ends with "…" where it is cut.
Lines WrapLines(std::u16string_view text, int width, int maxLines, const Measure& measure);

}  // namespace fitting
