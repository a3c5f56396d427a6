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

// `leftCaptionWidth` is what the widest caption of the left group needs in the
// window's base font: the left group is as wide as its items.
FormLayout LayOut(int leftCaptionWidth);

}  // namespace layout
