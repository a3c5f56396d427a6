#pragma once

#include "form/FormDesign.h"

// Whether a text stays readable on what is drawn behind it, as the web's
// accessibility guidelines reckon it (WCAG 2): the ratio of the two colours'
// relative luminances, each with a little ambient light added, from 1:1 (the
// same) to 21:1 (black on white).
namespace contrast {

// What body text needs at least.
inline constexpr double kReadable = 4.5;

double RelativeLuminance(design::Colour colour);
double Ratio(design::Colour one, design::Colour other);

// `wanted` where it keeps kReadable on `background`, else `fallback`: a colour
// that says something (the status's red) yields to the scheme's text colour
// where it would be hard to read.
design::Colour ReadableOn(design::Colour background, design::Colour wanted,
                          design::Colour fallback);

}  // namespace contrast
