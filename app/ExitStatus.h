#pragma once

// How a run of the program ended, as its exit status tells a scheduler.
namespace exit_status {

inline constexpr int kSent = 0;            // the receipts were sent
inline constexpr int kFailedOrClosed = 1;  // the cycle failed, or the window was closed first
inline constexpr int kAlreadyRunning = 2;  // another run was in progress; nothing was done

}  // namespace exit_status
