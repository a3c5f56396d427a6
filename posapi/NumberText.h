#pragma once

#include <string>

namespace posapi {

// A number as the lookup shows a fraction or an exponent: 15 significant
// digits, trailing zeros dropped, plain notation for 1E-5 <= |x| < 1E15 and
// d.dddE[-]x otherwise, with `decimalSeparator` in place of the full stop.
// For example 0.5 -> "0.5", 1.0 -> "1", 1e20 -> "1E20", 1.5e-7 -> "1.5E-7".
std::u16string FormatNumber(double x, char16_t decimalSeparator);

}  // namespace posapi
