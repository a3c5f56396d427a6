#pragma once

// The program prints nothing, not even the toolkit's notes about its setting.
// One exception: when the toolkit cannot open a window at all (no display, no
// platform), where Qt would abort, the program says why in one line on
// standard error and exits with status 1.
namespace quiet_messages {

// Before the application object is made.
void Install();
// The application object exists: the toolkit has started.
void Started();

}  // namespace quiet_messages
