#pragma once

#include <string_view>

// The C run-times that a library on Windows may use: msvcrt.dll (GCC's
// programs and old Microsoft compilers), ucrtbase.dll (Microsoft's compilers
// since 2015) and the msvcrNN.dll of the versions between.
namespace posapi::c_run_times {

// Whether `module` (a file name such as "MSVCRT.dll") is one of them.
bool IsCRunTime(std::string_view module);

}  // namespace posapi::c_run_times
