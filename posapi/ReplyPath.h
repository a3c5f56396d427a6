#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace posapi {

// The member names of a lookup path such as network."success": names written
// bare (up to a blank, a quote, ".", ":", ",", "[", "]", "{" or "}") or between
// double quotes (everything up to the next double quote, no escapes), separated
// by ".". Throws Failure for a malformed path, saying what was wrong where.
std::vector<std::u16string> ParseReplyPath(std::u16string_view path);

}  // namespace posapi
