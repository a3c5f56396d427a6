/*
 * Builds the start-failure line from the first line of a reason, trimmed of spaces and tabs.
 */
#include "form/StartFailure.h"

namespace start_failure {

std::string Line(std::string_view reason) {
    reason = reason.substr(0, reason.find_first_of("\r\n"));
    const auto first = reason.find_first_not_of(" \t");
    reason = first == std::string_view::npos ? std::string_view() : reason.substr(first);
    // For an empty reason, npos + 1 wraps to 0, so it stays empty.
    reason = reason.substr(0, reason.find_last_not_of(" \t") + 1);
    std::string line = "tolvex-send-data: cannot open its window: ";
    line += reason;
    line += '\n';
    return line;
}

}  // namespace start_failure
