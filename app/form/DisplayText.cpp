#include "form/DisplayText.h"

namespace display {

std::u16string Bounded(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    std::size_t cut = limit;
    // Never keep the first half of a surrogate pair without its second.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    std::u16string bounded(text.substr(0, cut));
    bounded += kEllipsis;
    return bounded;
}

}  // namespace display
