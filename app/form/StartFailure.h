#pragma once

#include <string>
#include <string_view>

// The one line the program ever prints, on standard error, when it cannot
// open its window at all, the same on every system: the program's name and
// why, for whoever started it (a terminal, a script, a scheduler's log).
namespace start_failure {

// "tolvex-send-data: cannot open its window: " and the first line of
// `reason`, without blanks around it, then a line feed.
std::string Line(std::string_view reason);

}  // namespace start_failure
