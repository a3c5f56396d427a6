#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the reply lookup must ask the platform: the user's locale and time zone.
// One implementation per platform (LocaleConversions_linux.cpp,
// LocaleConversions_windows.cpp); everything else in posapi/ is portable.
namespace posapi::locale {

// A calendar date with a time of day, as written (no zone attached).
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The decimal separator of the user's locale (for example u'.' or u',').
char16_t DecimalSeparator();

// The user's locale's own reading of a text as a truth value: "true"/"false" in
// any letter case, or a decimal number in the locale's notation (true when not
// zero). Empty when the text is neither.
std::optional<bool> TextToBool(std::u16string_view text);

// The user's locale's short date, a blank, and the time with seconds in the
// locale's time format; the time is left out when it is exactly midnight.
std::u16string DateTimeToText(const DateTime& local);

// Universal time to the user's local time.
DateTime UtcToLocal(const DateTime& utc);

}  // namespace posapi::locale
