#pragma once

#include <functional>
#include <string_view>

#include "form/TextFitting.h"

// The status text as its label shows it, in every window: wrapped within the
// label's side margins, as many lines as the label's height holds (at least
// one), the lines centred both ways. The height holds whole lines without its
// margins above and below: a line's own leading keeps the ink off the edges.
// So two lines of Segoe UI (21 pixels each) fill the 44-pixel band.
namespace status_text {

struct Placed {
    fitting::Lines lines;
    double top = 0;   // of the first line, in the label
    double left = 0;  // of the box each line is centred in
    double width = 0;
    double lineHeight = 0;  // each line stands this far below the one before
};

// How high a line is that shows `shown` in the label's font: the font's
// ascent, descent and leading, or more where the faces that stand in for
// letters the font lacks need more. For an empty `shown`, the font's own.
using LineHeight = std::function<double(std::u16string_view shown)>;

// Lines as high as the faces that draw the lines shown need: laid out with
// the font's own height first, then again with the height of what is shown,
// which rarely changes where they break.
Placed Place(std::u16string_view text, int labelWidth, int labelHeight,
             const LineHeight& lineHeight, const fitting::Measure& measure);
// Lines of the one height given.
Placed Place(std::u16string_view text, int labelWidth, int labelHeight, double lineHeight,
             const fitting::Measure& measure);

}  // namespace status_text
