/*
 * Lays out the status text in its label: side margins narrow the width, and the label's height
 * sets how many lines fit. The block of lines is centred vertically.
 */
#include "form/StatusText.h"

#include <algorithm>
#include <cmath>

#include "form/FormDesign.h"

namespace status_text {

Placed Place(std::u16string_view text, int labelWidth, int labelHeight, double lineHeight,
             const fitting::Measure& measure) {
    constexpr design::Margins margins = design::kStatusTextMargins;
    Placed placed;
    placed.left = margins.left;
    placed.width = std::max(0, labelWidth - margins.left - margins.right);
    // A 44-pixel label with 21-pixel lines gives floor(2.09) = 2; a non-positive line height still
    // allows one.
    const int maxLines =
        lineHeight > 0 ? std::max(1, static_cast<int>(std::floor(labelHeight / lineHeight))) : 1;
    placed.lines = fitting::WrapLines(text, placed.width, maxLines, measure);
    const double height = static_cast<double>(placed.lines.lines.size()) * lineHeight;
    // Lines taller than the label start at its top.
    placed.top = std::max(0.0, (labelHeight - height) / 2);
    placed.lineHeight = lineHeight;
    return placed;
}

Placed Place(std::u16string_view text, int labelWidth, int labelHeight,
             const LineHeight& lineHeight, const fitting::Measure& measure) {
    const double designed = lineHeight(std::u16string_view());
    Placed placed = Place(text, labelWidth, labelHeight, designed, measure);
    std::u16string shown;
    for (const std::u16string& line : placed.lines.lines) shown += line;
    const double needed = lineHeight(shown);
    // Lays out again only when the shown faces need another height, since that can change the line
    // count and breaks.
    if (needed != designed) placed = Place(text, labelWidth, labelHeight, needed, measure);
    return placed;
}

}  // namespace status_text
