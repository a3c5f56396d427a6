#pragma once

#include "form/RunRecord.h"

namespace run_record {

// Hands the record to the system's log, one writer per platform (the journal
// on Linux, the Event Log on Windows). Where there is no log to take it, or it
// refuses, the record is dropped: a run's outcome never depends on its log,
// and the program prints nothing.
void Write(const Record& record) noexcept;

}  // namespace run_record
