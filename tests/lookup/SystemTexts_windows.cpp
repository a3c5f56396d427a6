#include <windows.h>

#include <cstdio>

#include "SystemTexts.h"
#include "Utf16.h"

namespace system_texts {
namespace {

std::string Utf8(const wchar_t* text, int lengthWithNul) {
    if (lengthWithNul <= 1) return {};
    return posapi::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text),
                                                   static_cast<std::size_t>(lengthWithNul - 1)));
}

std::optional<SYSTEMTIME> Parse(const std::string& text, const char* format, bool isDate) {
    int a = 0, b = 0, c = 0;
    if (std::sscanf(text.c_str(), format, &a, &b, &c) != 3) return std::nullopt;
    SYSTEMTIME time{};
    time.wYear = 2000;
    time.wMonth = 1;
    time.wDay = 1;
    if (isDate) {
        time.wYear = static_cast<WORD>(a);
        time.wMonth = static_cast<WORD>(b);
        time.wDay = static_cast<WORD>(c);
    } else {
        time.wHour = static_cast<WORD>(a);
        time.wMinute = static_cast<WORD>(b);
        time.wSecond = static_cast<WORD>(c);
    }
    return time;
}

}  // namespace

std::optional<std::string> Expand(const std::string& marker) {
    wchar_t text[128];
    if (marker == "GROUP")
        return Utf8(text, GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 128));
    if (marker.starts_with("DATE:")) {
        const auto date = Parse(marker.substr(5), "%d-%d-%d", true);
        if (!date) return std::nullopt;
        return Utf8(
            text, GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &*date, nullptr, text, 128));
    }
    if (marker.starts_with("TIME:")) {
        const auto time = Parse(marker.substr(5), "%d:%d:%d", false);
        if (!time) return std::nullopt;
        return Utf8(text, GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &*time, nullptr, text, 128));
    }
    return std::nullopt;
}

}  // namespace system_texts
