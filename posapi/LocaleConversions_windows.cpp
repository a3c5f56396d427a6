#include "LocaleConversions.h"

namespace posapi::locale {

char16_t DecimalSeparator() {
    return u'.';
}
std::optional<bool> TextToBool(std::u16string_view) {
    return std::nullopt;
}
std::u16string DateTimeToText(const DateTime&) {
    return {};
}
DateTime UtcToLocal(const DateTime& utc) {
    return utc;
}

}  // namespace posapi::locale
