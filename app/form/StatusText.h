#pragma once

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
};

Placed Place(std::u16string_view text, int labelWidth, int labelHeight, double lineHeight,
             const fitting::Measure& measure);

}  // namespace status_text
