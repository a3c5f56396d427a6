#pragma once

// The program prints nothing, not even the toolkit's notes about its setting.
// One exception: when the toolkit cannot open a window at all (no display, no
// platform), where Qt would abort, the program says why in one line on
// standard error and exits with status 1.
namespace quiet_messages {

// Before the application object is made.
void Install();
// The application object exists: the toolkit has started. From now on each
// message Qt would print calls `noted` instead (it may be null).
void Started(void (*noted)());

}  // namespace quiet_messages
