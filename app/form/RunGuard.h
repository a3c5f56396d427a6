#pragma once

#include <string>
#include <string_view>

// One run at a time for each PosAPI library: two runs of one library at once
// would upload the same receipts twice, at the same time. The library's
// database is its installation's, shared by every user and session of the
// computer, so the guard holds across them all; a second library on the same
// computer (a second terminal's) has its own database and its own guard. A
// second start of the same library does nothing but bring the running
// window to the front and end with its own status (ExitStatus.h).
namespace run_guard {

// The guard's name for the library file at `libraryPath`, as the system names
// it (absolute, links resolved; on a system whose file names ignore case, in
// one case): "tolvex-send-data-" and 16 hex digits that stand for the path.
// Without a path, "tolvex-send-data".
std::string NameFor(std::string_view libraryPath);

}  // namespace run_guard
