#include "DateDetection.h"

#include <chrono>
#include <cstdint>

#include "Calendar.h"
#include "NumberText.h"

namespace posapi {
namespace {

constexpr std::size_t kShortest = 5;
constexpr std::size_t kLongest = 25;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A cursor over the trimmed text; every read checks the end.
class Scanner {
public:
    explicit Scanner(std::u16string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Peek(char16_t c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool Take(char16_t c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }
    // Exactly `width` digits, or -1.
    int Number(std::size_t width) {
        if (text_.size() - pos_ < width) return -1;
        int n = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char16_t c = text_[pos_ + i];
            if (c < u'0' || c > u'9') return -1;
            n = n * 10 + (c - u'0');
        }
        pos_ += width;
        return n;
    }
    // One to three digits, counted as milliseconds as they stand (".5" is 5 ms).
    int Milliseconds() {
        int n = 0;
        std::size_t width = 0;
        while (width < 3 && pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9') {
            n = n * 10 + (text_[pos_++] - u'0');
            ++width;
        }
        return width == 0 ? -1 : n;
    }

private:
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool universal = false;  // Z or a zone offset was written
    int offsetMinutes = 0;   // east of universal time
};

std::optional<TimeOfDay> ReadTime(Scanner& s) {
    TimeOfDay t;
    t.hour = s.Number(2);
    if (t.hour < 0 || t.hour > 23 || !s.Take(u':')) return std::nullopt;
    t.minute = s.Number(2);
    if (t.minute < 0 || t.minute > 59 || !s.Take(u':')) return std::nullopt;
    t.second = s.Number(2);
    if (t.second < 0 || t.second > 59) return std::nullopt;
    if (s.Take(u'Z')) t.universal = true;
    if (s.Take(u'.')) {
        t.millisecond = s.Milliseconds();
        if (t.millisecond < 0) return std::nullopt;
        if (s.Take(u'Z')) t.universal = true;
    }
    if (s.Peek(u'+') || s.Peek(u'-')) {
        const int sign = s.Take(u'+') ? 1 : (s.Take(u'-'), -1);
        const int hours = s.Number(2);
        if (hours < 0 || hours > 23 || !s.Take(u':')) return std::nullopt;
        const int minutes = s.Number(2);
        if (minutes < 0 || minutes > 59) return std::nullopt;
        t.universal = true;
        t.offsetMinutes = sign * (hours * 60 + minutes);
    }
    if (!s.AtEnd()) return std::nullopt;
    return t;
}

std::int64_t MillisecondsOfDay(const TimeOfDay& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} + t.millisecond;
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return text;
}

// Nothing when the zone moves the local date-time out of the years 1 to 9999,
// like any other date out of range.
std::optional<JsonValue> DateTimeValue(int year, int month, int day, const TimeOfDay& t) {
    const locale::DateTime written{year, month, day, t.hour, t.minute, t.second, t.millisecond};
    if (!t.universal) return JsonValue(written);
    const std::int64_t utc = calendar::ToMilliseconds(written) - t.offsetMinutes * 60'000LL;
    const locale::DateTime local = locale::UtcToLocal(calendar::FromMilliseconds(utc));
    if (local.year < kFirstYear || local.year > kLastYear) return std::nullopt;
    return JsonValue(local);
}

// A time alone stands for that time on 30 December 1899. A zone is applied with
// the local zone's offset of today rather than of 1899, when the zone databases
// give local mean time (Ulaanbaatar +7:07:32), which nobody means by a time of
// day. The fraction may then leave 0..1 (23:00-05:00 in UTC+8 gives 1.5).
JsonValue TimeValue(const TimeOfDay& t) {
    std::int64_t ms = MillisecondsOfDay(t);
    if (t.universal) {
        ms -= t.offsetMinutes * 60'000LL;
        const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        const std::int64_t utcToday =
            today.time_since_epoch().count() * calendar::kMillisecondsPerDay + ms;
        const std::int64_t localToday =
            calendar::ToMilliseconds(locale::UtcToLocal(calendar::FromMilliseconds(utcToday)));
        ms += localToday - utcToday;
    }
    const double fraction = static_cast<double>(ms) / calendar::kMillisecondsPerDay;
    return JsonValue(FormatNumber(fraction, locale::DecimalSeparator()));
}

}  // namespace

std::optional<JsonValue> DetectDate(std::u16string_view value) {
    if (value.size() < kShortest || value.size() > kLongest) return std::nullopt;
    const std::u16string_view text = Trimmed(value);
    Scanner s(text);
    if (text.size() > 2 && text[2] == u':') {
        const auto time = ReadTime(s);
        if (!time) return std::nullopt;
        return TimeValue(*time);
    }

    const int year = s.Number(4);
    if (year < kFirstYear || !s.Take(u'-')) return std::nullopt;
    const int month = s.Number(2);
    if (month < 1 || month > 12 || !s.Take(u'-')) return std::nullopt;
    const int day = s.Number(2);
    if (day < 1 || day > calendar::DaysInMonth(year, month)) return std::nullopt;
    if (s.AtEnd()) return JsonValue(locale::DateTime{year, month, day, 0, 0, 0, 0});
    if (!s.Take(u'T')) return std::nullopt;
    const auto time = ReadTime(s);
    if (!time) return std::nullopt;
    return DateTimeValue(year, month, day, *time);
}

}  // namespace posapi
