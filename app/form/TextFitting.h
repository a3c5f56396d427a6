#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fitting a text into a label of fixed size without a toolkit's help: where
// to cut it so that no character is split (form/Characters.h), how it wraps into lines, and how
// it ends with "…" where it does not fit. Every window fits its texts here;
// its toolkit supplies only the measure.
namespace fitting {

// The width in pixels of a text drawn on one line in the label's font; a
// toolkit that places glyphs between pixels may give parts of one.
using Measure = std::function<double(std::u16string_view)>;

// `text` with each line break (CR LF, LF, CR, or a Unicode line or paragraph
// separator) as one blank: a label of one line shows a text of several so,
// without running their words together.
std::u16string OnOneLine(std::u16string_view text);

// One line: `text` when it fits `width`; otherwise its end, cut on a whole
// character, after "…", as a right-aligned value whose end matters shows it.
std::u16string ElideStart(std::u16string_view text, double width, const Measure& measure);

struct Lines {
    std::vector<std::u16string> lines;
    // Where each line begins in the text; a line that ends with "…" shows the
    // text from there up to its "…".
    std::vector<std::size_t> starts;
    bool cut = false;        // the text did not fit: a line ends (or a value begins) with "…"
    bool flattened = false;  // a value's line breaks are shown as blanks

    // Whether the label shows every character of the text as it was sent.
    bool ShowsAsSent() const { return !cut && !flattened; }
};

// A value label's one line: the text on one line, its beginning given up to
// "…" where it does not fit.
Lines ValueLine(std::u16string_view text, double width, const Measure& measure);

// The lines of `text` word-wrapped to `width`, at most `maxLines` of them.
// Lines break at line breaks (CR LF, LF or CR), else after the last blank
// that lets the line fit, else inside a word too long for a line. When the
// text needs more lines, the last one ends with "…" where it is cut.
Lines WrapLines(std::u16string_view text, double width, int maxLines, const Measure& measure);

}  // namespace fitting
