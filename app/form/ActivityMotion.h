#pragma once

#include <cstdint>
#include <vector>

// How the dots of the activity indicator move: a row of dots that travel
// across the control from left to right, again and again, while the send
// cycle works. Every window draws them from here, so they keep one pace.
namespace activity {

inline constexpr int kDotCount = 5;
inline constexpr double kDotRadius = 3.0;
inline constexpr int kSweepMs = 2400;    // one pass of the row across the control
inline constexpr int kDotDelayMs = 140;  // how far each dot trails the one ahead of it
inline constexpr int kFrameMs = 33;      // about 30 frames a second

struct Point {
    double x;
    double y;
};

// The centres of the dots `elapsedMs` after the indicator started, in a
// control of the given size: dots that have not yet set off are left out.
std::vector<Point> DotCentres(std::int64_t elapsedMs, int width, int height);

}  // namespace activity
