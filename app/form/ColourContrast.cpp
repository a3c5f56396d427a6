/*
 * Measures text contrast the WCAG 2 way: each channel is linearised, the channels are weighted
 * into a relative luminance, and two luminances give the ratio that ReadableOn tests against
 * kReadable.
 */
#include "form/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

// One sRGB channel, 0..255, in linear light.
double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(design::Colour colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double Ratio(design::Colour one, design::Colour other) {
    const double a = RelativeLuminance(one);
    const double b = RelativeLuminance(other);
    // Dividing the lighter by the darker makes the argument order irrelevant; white on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

design::Colour ReadableOn(design::Colour background, design::Colour wanted,
                          design::Colour fallback) {
    return Ratio(wanted, background) >= kReadable ? wanted : fallback;
}

}  // namespace contrast
