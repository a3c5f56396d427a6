#pragma once

#include <string_view>

// When one till runs its hourly send cycle and how long it waits after a
// log-on. A fleet's tills must not reach the tax authority's service in the
// same minute, so each till gets a second of the hour and a log-on delay of
// its own, drawn from what identifies it, and the same at every installation.
namespace till_schedule {

// The shortest wait after a log-on (the desktop settles first), and the
// span over which tills that log on together spread their first run.
inline constexpr int kLogOnDelayMinimum = 2 * 60;
inline constexpr int kLogOnDelaySpan = 10 * 60;

struct Schedule {
    int secondOfHour;       // 0 to 3599: when the hourly runs start
    int logOnDelaySeconds;  // kLogOnDelayMinimum up to the minimum plus the span
};

// The schedule of the till with Windows' `machineGuid` and `computerName`.
// A cloned disk image shares its machine GUID; the computer name, which a
// network lets no two tills share, tells its clones apart. Letter case is
// ignored in both, as Windows ignores it.
Schedule ForTill(std::string_view machineGuid, std::string_view computerName);

}  // namespace till_schedule
