#pragma once

#include <cstdint>

#include "LocaleConversions.h"

// Proleptic Gregorian calendar arithmetic on day numbers, counted from
// 1 January 1970 (negative before it). Years are astronomical (year 0 exists),
// so a date shifted across the ends of the year range stays computable.
namespace posapi::calendar {

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day number of a date (month 1..12, day 1..31).
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// The date of a day number; the inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// A date-time as milliseconds from 1970-01-01 00:00:00.000 on the same clock.
constexpr std::int64_t ToMilliseconds(const locale::DateTime& t) {
    const std::int64_t seconds = t.hour * 3600 + t.minute * 60 + t.second;
    return DaysFromCivil(t.year, t.month, t.day) * kMillisecondsPerDay + seconds * 1000 +
           t.millisecond;
}

constexpr locale::DateTime FromMilliseconds(std::int64_t ms) {
    std::int64_t days = ms / kMillisecondsPerDay;
    std::int64_t rest = ms % kMillisecondsPerDay;
    if (rest < 0) rest += kMillisecondsPerDay, --days;
    const CivilDate date = CivilFromDays(days);
    const auto inDay = static_cast<int>(rest);
    return {date.year,           date.month,         date.day,     inDay / 3'600'000,
            inDay / 60'000 % 60, inDay / 1'000 % 60, inDay % 1'000};
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1899, 12, 30) == -25569);
static_assert(FromMilliseconds(ToMilliseconds({2024, 2, 29, 23, 59, 59, 999})) ==
              locale::DateTime{2024, 2, 29, 23, 59, 59, 999});
static_assert(FromMilliseconds(-1) == locale::DateTime{1969, 12, 31, 23, 59, 59, 999});

}  // namespace posapi::calendar
