#pragma once

#include <string_view>

// The C run-times that a library on Windows may use: msvcrt.dll (GCC's
// programs and old Microsoft compilers), ucrtbase.dll (Microsoft's compilers
// since 2015) and the msvcrNN.dll of the versions between. Each has its own
// signal table.
namespace posapi::c_run_times {

// Whether `module` (a file name such as "MSVCRT.dll") is one of them.
bool IsCRunTime(std::string_view module);

// Puts a SIGABRT handler into each of them loaded by now that has none of
// ours yet (and keeps that one loaded). Their abort() raises SIGABRT first:
// the handler calls `onAbort` on the aborting thread, which need not return;
// when it does, SIGABRT goes where it went before. The run-times put back
// their default before calling a handler, so the handler puts itself back.
void ArmAbortHandlers(void (*onAbort)());

}  // namespace posapi::c_run_times
