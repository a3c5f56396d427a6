#include "TaskDefinition.h"

#include <cstdio>
#include <stdexcept>

namespace task_definition {
namespace {

std::string Escaped(std::string_view text, const char* what) {
    if (text.empty()) throw std::invalid_argument(std::string("no ") + what + " given");
    std::string escaped;
    for (const char c : text) {
        // XML 1.0 has no way to write the other control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            throw std::invalid_argument(std::string("the ") + what + " holds a control character");
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Replaces every `from` in `text` by `to`; throws when there is none.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
    std::size_t count = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    if (count == 0)
        throw std::runtime_error("the task file has no " + std::string(from) + " to fill in");
}

std::string WithoutDeclaration(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.starts_with("<?xml")) {
        const auto end = text.find("?>");
        if (end == std::string_view::npos)
            throw std::runtime_error("the task file's XML declaration does not end");
        text.remove_prefix(end + 2);
        while (!text.empty() && (text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
    }
    return std::string(text);
}

// "T00:MM:SS" within the file's first hour, and "PTnMnS" for a delay.
std::string TimeOfHour(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "T00:%02d:%02d", seconds / 60 % 60, seconds % 60);
    return text;
}

std::string Duration(int seconds) {
    char text[24];
    if (seconds % 60 == 0)
        std::snprintf(text, sizeof text, "PT%dM", seconds / 60);
    else
        std::snprintf(text, sizeof text, "PT%dM%dS", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

std::string Fill(std::string_view taskFile, std::optional<std::string_view> account,
                 std::string_view folder, till_schedule::Schedule schedule) {
    while (folder.size() > 1 && folder.back() == '\\') folder.remove_suffix(1);
    const auto where = Escaped(folder, "folder");
    // "D:" alone is the current folder of drive D, not its root.
    const bool driveOnly = where.size() == 2 && where[1] == ':';
    const auto startFolder = driveOnly ? where + "\\" : where;
    auto task = WithoutDeclaration(taskFile);
    const std::string userId = "<UserId>" + std::string(kAccountPlaceholder) + "</UserId>";
    if (account) {
        ReplaceEvery(task, userId, "<UserId>" + Escaped(*account, "account") + "</UserId>");
    } else {
        // A log-on trigger without a user is any user's log-on; a principal
        // with a group runs in the session of the member whose run it is.
        ReplaceEvery(task, userId, "");
        ReplaceEvery(task, "<LogonType>InteractiveToken</LogonType>",
                     "<GroupId>" + std::string(kUsersGroup) + "</GroupId>");
    }
    ReplaceEvery(task, "<StartBoundary>" + std::string(kFirstStart) + "</StartBoundary>",
                 "<StartBoundary>" + std::string(kFirstStart.substr(0, 10)) +
                     TimeOfHour(schedule.secondOfHour) + "</StartBoundary>");
    ReplaceEvery(task, "<Delay>" + std::string(kLogOnDelay) + "</Delay>",
                 "<Delay>" + Duration(schedule.logOnDelaySeconds) + "</Delay>");
    // A command with a blank in its path is quoted, as the Task Scheduler
    // writes one it was given by browsing.
    auto command = where + "\\" + std::string(kProgramName);
    if (command.find(' ') != std::string::npos) command = '"' + command + '"';
    ReplaceEvery(
        task,
        "<Command>" + std::string(kDefaultFolder) + "\\" + std::string(kProgramName) + "</Command>",
        "<Command>" + command + "</Command>");
    ReplaceEvery(task, "<WorkingDirectory>" + std::string(kDefaultFolder) + "</WorkingDirectory>",
                 "<WorkingDirectory>" + startFolder + "</WorkingDirectory>");
    return task;
}

}  // namespace task_definition
