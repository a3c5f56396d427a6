/*
 * Checks the one line a run prints when it cannot open its window: a fixed prefix, then the
 * reason's first line, ended by one newline.
 */
#include <gtest/gtest.h>

#include "form/StartFailure.h"

namespace {

// One wording on every system: the program's name, then why, on one line.
TEST(start_failure, says_why_on_one_line) {
    struct Case {
        const char* reason;
        const char* line;
    };
    // Leading spaces go, and the cut falls at the first line break, carriage return included, so "
    // no platform plugin\n..." keeps just "no platform plugin"; an empty reason still gives the
    // prefix and the newline.
    const Case cases[] = {
        {"could not connect to display (DISPLAY is not set)",
         "tolvex-send-data: cannot open its window: could not connect to display (DISPLAY is not "
         "set)\n"},
        {"The system could not make the window's fonts",
         "tolvex-send-data: cannot open its window: The system could not make the window's "
         "fonts\n"},
        {"  no platform plugin\nAvailable platform plugins are: xcb.\r\n",
         "tolvex-send-data: cannot open its window: no platform plugin\n"},
        {"first\r\nsecond", "tolvex-send-data: cannot open its window: first\n"},
        {"", "tolvex-send-data: cannot open its window: \n"},
    };
    for (const Case& c : cases) EXPECT_EQ(start_failure::Line(c.reason), c.line) << c.reason;
}

}  // namespace
