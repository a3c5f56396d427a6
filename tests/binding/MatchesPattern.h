#pragma once

#include <gmock/gmock.h>

#include <regex>
#include <string>

// Whether a whole text matches an ECMAScript regular expression. GoogleTest's
// own MatchesRegex has only a few operators on Windows (no [0-9a-f]).
MATCHER_P(MatchesPattern, pattern,
          std::string(negation ? "doesn't match" : "matches") + " the pattern " +
              ::testing::PrintToString(std::string(pattern))) {
    return std::regex_match(std::string(arg), std::regex(std::string(pattern)));
}
