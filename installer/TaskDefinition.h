#pragma once

#include <string>
#include <string_view>

// The scheduled task as the installer registers it: the task file shipped for
// setting up by hand, with what a technician would write into it filled in.
namespace task_definition {

// What the task file holds where the installer fills in: the cashier's
// account (in the log-on trigger and in the principal) and the folder of the
// program and PosAPI.dll.
inline constexpr std::string_view kAccountPlaceholder = "CASHIER-ACCOUNT";
inline constexpr std::string_view kDefaultFolder = "C:\\PosAPI";
inline constexpr std::string_view kProgramName = "tolvex-send-data.exe";

// The task's name in the Task Scheduler's root folder: the one the zip's
// README.txt imports the file as, so that an installer replaces a task set up
// by hand.
inline constexpr char16_t kTaskName[] = u"Tolvex Send Data";

// The task file's text (UTF-8) with `account` in every UserId that holds the
// placeholder, and `folder` (with or without a final backslash) as the
// action's start folder and the folder of its command. The XML declaration is
// left out: the text reaches the Task Scheduler as UTF-16 in memory, whatever
// encoding the file declares. Throws std::invalid_argument for an empty
// account or folder, or one with a character that XML cannot carry, and
// std::runtime_error when the file lacks a place to fill in.
std::string Fill(std::string_view taskFile, std::string_view account, std::string_view folder);

}  // namespace task_definition
