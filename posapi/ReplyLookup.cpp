#include "ReplyLookup.h"

#include "Failure.h"

namespace posapi {

std::u16string StripLineBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c != u'\n' && c != u'\r') out.push_back(c);
    return out;
}

JsonValue GetJsonValue(std::u16string_view, std::u16string_view) {
    throw Failure("GetJsonValue: not implemented yet");
}

}  // namespace posapi
