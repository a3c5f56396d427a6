// The user's locale and time zone on Windows: OLE Automation's conversions
// with the user's default locale and no flags, and the system's time zone.
#include <windows.h>
// oleauto.h needs windows.h first.
#include <oleauto.h>

#include <string>

#include "Calendar.h"
#include "LocaleConversions.h"

namespace posapi::locale {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// OLE Automation dates count days from 30 December 1899. Before it the sign
// covers only the whole days: -1.25 is 29 December 1899 06:00.
DATE ToOleDate(const DateTime& t) {
    constexpr std::int64_t kZeroDay = calendar::DaysFromCivil(1899, 12, 30);
    const auto days =
        static_cast<double>(calendar::DaysFromCivil(t.year, t.month, t.day) - kZeroDay);
    const double fraction =
        (((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond) /
        calendar::kMillisecondsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

SYSTEMTIME ToSystemTime(const DateTime& t) {
    SYSTEMTIME s{};
    s.wYear = static_cast<WORD>(t.year);
    s.wMonth = static_cast<WORD>(t.month);
    s.wDay = static_cast<WORD>(t.day);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    s.wSecond = static_cast<WORD>(t.second);
    s.wMilliseconds = static_cast<WORD>(t.millisecond);
    return s;
}

DateTime FromSystemTime(const SYSTEMTIME& s) {
    return {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}

// One owner for a BSTR the system allocated.
class OwnedBstr {
public:
    OwnedBstr() = default;
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    ~OwnedBstr() { SysFreeString(text_); }

    BSTR* Out() { return &text_; }
    std::u16string Text() const {
        if (text_ == nullptr) return {};
        return {reinterpret_cast<const char16_t*>(text_), SysStringLen(text_)};
    }

private:
    BSTR text_ = nullptr;
};

}  // namespace

char16_t DecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return u'.';
    return static_cast<char16_t>(separator[0]);
}

std::optional<bool> TextToBool(std::u16string_view text) {
    std::wstring terminated(text.begin(), text.end());  // the call wants it writable
    VARIANT_BOOL result = VARIANT_FALSE;
    if (FAILED(VarBoolFromStr(terminated.data(), LOCALE_USER_DEFAULT, 0, &result)))
        return std::nullopt;
    return result != VARIANT_FALSE;
}

std::u16string DateTimeToText(const DateTime& local) {
    OwnedBstr text;
    if (FAILED(VarBstrFromDate(ToOleDate(local), LOCALE_USER_DEFAULT, 0, text.Out()))) return {};
    return text.Text();
}

DateTime UtcToLocal(const DateTime& utc) {
    // SYSTEMTIME holds the years 1601 to 30827; outside them the zone's
    // standard bias is the best the system offers.
    const SYSTEMTIME universal = ToSystemTime(utc);
    SYSTEMTIME local{};
    if (utc.year >= 1601 && SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return FromSystemTime(local);
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return calendar::FromMilliseconds(calendar::ToMilliseconds(utc) - zone.Bias * 60'000LL);
}

}  // namespace posapi::locale
