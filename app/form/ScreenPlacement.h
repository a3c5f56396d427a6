#pragma once

#include "form/FormDesign.h"
#include "form/FormLayout.h"

// Where the window stands on the screen, the same on every system: at the
// bottom-right corner of the work area, framed as its system frames it.
namespace placement {

struct Point {
    int x = 0;
    int y = 0;
};

// Where the window goes on the screen: the top-left corner of its client area
// such that its frame, `frame` wide on each side, meets the bottom-right
// corner of the work area (the desktop less its panels). In the pixels of the
// system that gives the work area and the frame.
constexpr Point ClientAtWorkAreaCorner(const layout::Rect& workArea, int clientWidth,
                                       int clientHeight, const design::Margins& frame) {
    return {workArea.Right() - frame.right - clientWidth,
            workArea.Bottom() - frame.bottom - clientHeight};
}

}  // namespace placement
