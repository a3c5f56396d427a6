#pragma once

// How a run of the program ended, as its exit status tells a scheduler: what
// happened to the receipts. A window closed before the cycle ended changes
// what the user saw, not this.
namespace exit_status {

inline constexpr int kSent = 0;            // the receipts were sent
inline constexpr int kNotSent = 1;         // the cycle failed, or no window could be opened
inline constexpr int kAlreadyRunning = 2;  // another run was in progress; nothing was done

// The status of a run whose cycle's job has ended.
constexpr int AfterCycle(bool receiptsSent) {
    return receiptsSent ? kSent : kNotSent;
}

}  // namespace exit_status
