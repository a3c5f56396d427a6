#pragma once

#include <array>

#include "form/FormDesign.h"
#include "form/TextFitting.h"

// Where every control of the window sits, in client coordinates, worked out
// from the design the way the layout control arranges it. Every window places
// its controls from here; only the widths of the captions, drawn in the
// window's base font, come from its toolkit.
namespace layout {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

struct FormLayout {
    Rect informationBand;
    // The rule along the information band's bottom edge, within the band.
    Rect informationRule;
    Rect rootGroup;  // the band within its margins, holding both groups and the separator
    Rect leftGroup;
    Rect separator;
    Rect rightGroup;
    std::array<Rect, design::kItems.size()> captions;  // in the order of design::kItems
    std::array<Rect, design::kItems.size()> values;
    Rect pictureBand;  // with the panel's frame
    Rect logo;
    Rect indicator;
    Rect emblem;
    Rect statusBand;
    Rect status;              // the whole band, while the close button is hidden
    Rect statusBesideButton;  // what the shown close button leaves of the band
    Rect closeButton;

    // Where the status text stands, with the close button shown or not.
    const Rect& Status(bool closeButtonShown) const {
        return closeButtonShown ? statusBesideButton : status;
    }
};

// `captionWidth` measures a caption in the window's base font. The left group
// is as wide as its items. A caption is the design's own text and is never
// cut: where one needs more than the right group leaves it, its value label
// gives way (a value that does not fit is elided already).
FormLayout LayOut(const fitting::Measure& captionWidth);

}  // namespace layout
