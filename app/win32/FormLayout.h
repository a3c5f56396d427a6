#pragma once

#include <array>

#include "FormDesign.h"

// Where every control of the window sits, in client coordinates, worked out
// from the design the way the layout control arranges it: the Windows window
// places its controls itself.
namespace layout {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

struct FormLayout {
    Rect informationBand;
    Rect separator;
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
};

// What each caption needs in the window's base font, in the order of
// design::kItems. The left group is as wide as its items. A caption is the
// design's own text and is never cut: where one needs more than the right
// group leaves it, its value label gives way (values are elided already).
FormLayout LayOut(const std::array<int, design::kItems.size()>& captionWidths);

}  // namespace layout
