#include "form/ActivityMotion.h"

namespace activity {
namespace {

// Where a dot is along the sweep, 0 to 1: it speeds in, lingers in the middle
// beside the others and speeds out, so the row gathers and spreads again.
double SweepPosition(double t) {
    const double centred = 2.0 * t - 1.0;  // -1 .. 1
    return 0.5 + 0.5 * centred * centred * centred;
}

}  // namespace

std::vector<Point> DotCentres(std::int64_t elapsedMs, int width, int height) {
    std::vector<Point> centres;
    const double span = width + 4 * kDotRadius;  // enter and leave beyond the edges
    const double y = height / 2.0;
    for (int dot = 0; dot < kDotCount; ++dot) {
        const std::int64_t age = elapsedMs - dot * kDotDelayMs;
        if (age < 0) continue;  // not yet set off
        const double t = static_cast<double>(age % kSweepMs) / kSweepMs;
        centres.push_back({SweepPosition(t) * span - 2 * kDotRadius, y});
    }
    return centres;
}

}  // namespace activity
