#pragma once

#include <string_view>

#include "form/FormDesign.h"
#include "form/TextFitting.h"

// A label's tooltip, the same in every window: the label's whole text, and
// only where the label does not show it as sent (cut to fit, or a value's
// line breaks drawn as blanks). A long message takes a while to read, so the
// tip stays up as long as the slowest system lets it, and it is no wider than
// the window it explains.
namespace tooltip {

inline constexpr int kMaxWidth = design::kClientSize.width;  // pixels at 96 per inch
// The longest that every system lets a tooltip stay (Windows' delays are 16-bit).
inline constexpr int kShownMs = 32767;

// What a label's tooltip says: `whole` where `shown` is not the whole text as
// sent, else nothing.
inline std::u16string_view TextOf(const fitting::Lines& shown, std::u16string_view whole) {
    return shown.ShowsAsSent() ? std::u16string_view() : whole;
}

}  // namespace tooltip
