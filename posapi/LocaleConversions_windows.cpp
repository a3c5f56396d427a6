// The user's locale and time zone on Windows: the system's own variant
// conversions, always with the user's default locale and no flags, so that
// truth values and date-times read as everywhere else on the machine
// (windows.h brings in the variant conversions of oleauto.h).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Calendar.h"
#include "LocaleConversions.h"

namespace posapi::locale {
namespace {

// A date-time as an OLE date: days from 30 December 1899, with the time of
// day as the fraction, which counts away from zero also before that day
// (-1.25 is 29 December 1899, 06:00).
double ToOleDate(const DateTime& t) {
    constexpr std::int64_t kZeroDay = calendar::DaysFromCivil(1899, 12, 30);
    const auto days =
        static_cast<double>(calendar::DaysFromCivil(t.year, t.month, t.day) - kZeroDay);
    const std::int64_t ms = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    const double fraction =
        static_cast<double>(ms) / static_cast<double>(calendar::kMillisecondsPerDay);
    return days < 0 ? days - fraction : days + fraction;
}

// OLE dates reach from the year 100 to 9999; date detection reads from the
// year 1. Earlier dates are written in ISO form rather than not at all.
std::u16string IsoText(const DateTime& t) {
    char text[40];
    const bool midnight = t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0;
    if (midnight)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

SYSTEMTIME ToSystemTime(const DateTime& t) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(t.year);
    time.wMonth = static_cast<WORD>(t.month);
    time.wDay = static_cast<WORD>(t.day);
    time.wHour = static_cast<WORD>(t.hour);
    time.wMinute = static_cast<WORD>(t.minute);
    time.wSecond = static_cast<WORD>(t.second);
    time.wMilliseconds = static_cast<WORD>(t.millisecond);
    return time;
}

DateTime FromSystemTime(const SYSTEMTIME& time) {
    return {time.wYear,   time.wMonth,  time.wDay,         time.wHour,
            time.wMinute, time.wSecond, time.wMilliseconds};
}

// The years in which Windows converts between universal and local time.
constexpr int kFirstZoneYear = 1601;
constexpr int kLastZoneYear = 30827;

}  // namespace

char16_t DecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return u'.';
    return static_cast<char16_t>(separator[0]);
}

std::optional<bool> TextToBool(std::u16string_view text) {
    // A BSTR-like copy: the conversion wants a writable NUL-terminated text.
    std::u16string copy(text);
    VARIANT_BOOL result = VARIANT_FALSE;
    if (FAILED(VarBoolFromStr(reinterpret_cast<OLECHAR*>(copy.data()), LOCALE_USER_DEFAULT, 0,
                              &result)))
        return std::nullopt;
    return result != VARIANT_FALSE;
}

std::u16string DateTimeToText(const DateTime& local) {
    BSTR text = nullptr;
    if (FAILED(VarBstrFromDate(ToOleDate(local), LOCALE_USER_DEFAULT, 0, &text)) || !text)
        return IsoText(local);
    std::u16string result(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
    SysFreeString(text);
    return result;
}

DateTime UtcToLocal(const DateTime& utc) {
    // Windows knows zones only from 1601 on. The Gregorian calendar repeats
    // every 400 years, so an earlier (or later) date takes the offset of its
    // twin inside that range.
    int shift = 0;
    while (utc.year + shift < kFirstZoneYear) shift += 400;
    while (utc.year + shift > kLastZoneYear) shift -= 400;
    DateTime twin = utc;
    twin.year += shift;
    twin.millisecond = 0;  // not every system carries them through
    const SYSTEMTIME universal = ToSystemTime(twin);
    SYSTEMTIME local{};
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return utc;
    const std::int64_t offset =
        calendar::ToMilliseconds(FromSystemTime(local)) - calendar::ToMilliseconds(twin);
    return calendar::FromMilliseconds(calendar::ToMilliseconds(utc) + offset);
}

}  // namespace posapi::locale
