#pragma once

#include <optional>
#include <string_view>

#include "JsonValue.h"

namespace posapi {

// Date detection on a decoded string value. A value of 5 to 25 code units
// that, apart from blanks and control characters at its ends, is exactly
//   yyyy-mm-dd                                   (a date: midnight),
//   yyyy-mm-ddThh:mm:ss[Z][.f[ff][Z]][+-hh:mm]   (a date-time), or
//   hh:mm:ss[Z][.f[ff][Z]][+-hh:mm]              (a time: the fraction of a day)
// becomes a local date-time, or for a time the text of that fraction. Anything
// else, numbers out of range included (month 13, hour 24, 31 April, year 0, a
// zone that moves the local date-time out of the years 1 to 9999), gives
// nothing: the value stays a string.
std::optional<JsonValue> DetectDate(std::u16string_view value);

}  // namespace posapi
