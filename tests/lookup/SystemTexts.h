#pragma once

#include <optional>
#include <string>

// Texts as Windows itself writes them in the user's locale, for the markers of
// the table of reply cases: independent of the lookup's own conversions.
namespace system_texts {

// The text of a marker without its angle brackets: GROUP (the thousands
// separator), DATE:yyyy-mm-dd (the short date) or TIME:hh:mm:ss (the time
// format); nothing for any other marker. UTF-8.
std::optional<std::string> Expand(const std::string& marker);

}  // namespace system_texts
