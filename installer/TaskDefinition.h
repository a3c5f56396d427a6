#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TillSchedule.h"

// The scheduled task as the installer registers it: the task file shipped for
// setting up by hand, with what a technician would write into it filled in.
namespace task_definition {

// What the task file holds where the installer fills in: the cashier's
// account (in the log-on trigger and in the principal) and the folder of the
// program and PosAPI.dll.
inline constexpr std::string_view kAccountPlaceholder = "CASHIER-ACCOUNT";
inline constexpr std::string_view kDefaultFolder = "C:\\PosAPI";
inline constexpr std::string_view kProgramName = "tolvex-send-data.exe";
// The time trigger's first start (on the hour, local time) and the log-on
// trigger's delay, as the file has them for the technician to change.
inline constexpr std::string_view kFirstStart = "2025-01-01T00:00:00";
inline constexpr std::string_view kLogOnDelay = "PT2M";

// The task's name in the Task Scheduler's root folder: the one the zip's
// README.txt imports the file as, so that an installer replaces a task set up
// by hand.
inline constexpr char16_t kTaskName[] = u"Tolvex Send Data";

// The local Users group, by its well-known SID: its name differs with the
// language of Windows ("Users", "Пользователи"), the SID does not.
inline constexpr std::string_view kUsersGroup = "S-1-5-32-545";

// The task file's text (UTF-8) with `account` in every UserId that holds the
// placeholder, or, with no account, the principal the Users group (any
// member's log-on starts it, and it runs in that member's session); `folder`
// (with or without a final backslash) as the action's start folder and the
// folder of its command; the hourly runs starting at `schedule`'s second of
// the hour, and the run at log-on after its delay. The XML declaration is
// left out: the text reaches the Task Scheduler as UTF-16 in memory, whatever
// encoding the file declares. Throws std::invalid_argument for an empty
// account or folder, or one with a character that XML cannot carry, and
// std::runtime_error when the file lacks a place to fill in.
std::string Fill(std::string_view taskFile, std::optional<std::string_view> account,
                 std::string_view folder,
                 till_schedule::Schedule schedule = {0, till_schedule::kLogOnDelayMinimum});

}  // namespace task_definition
