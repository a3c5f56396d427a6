/*
 * Shortens over-long texts without splitting a character.
 */
#include "form/DisplayText.h"

#include "form/Characters.h"

namespace display {

std::u16string Bounded(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::u16string(text);
    std::size_t cut = limit;
    while (cut > 0 && !characters::IsBoundary(text, cut)) --cut;
    std::u16string bounded(text.substr(0, cut));
    bounded += characters::kEllipsis;
    return bounded;
}

}  // namespace display
