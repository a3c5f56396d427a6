#include "CRunTimes_windows.h"

#include <algorithm>
#include <array>

namespace posapi::c_run_times {
namespace {

constexpr std::array<const char*, 9> kNames = {"msvcrt.dll",   "ucrtbase.dll", "msvcr120.dll",
                                               "msvcr110.dll", "msvcr100.dll", "msvcr90.dll",
                                               "msvcr80.dll",  "msvcr71.dll",  "msvcr70.dll"};

}  // namespace

bool IsCRunTime(std::string_view module) {
    const auto sameLetter = [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
    };
    for (std::string_view name : kNames)
        if (std::equal(module.begin(), module.end(), name.begin(), name.end(), sameLetter))
            return true;
    return false;
}

}  // namespace posapi::c_run_times
