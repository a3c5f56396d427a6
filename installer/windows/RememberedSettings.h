#pragma once

#include <optional>
#include <string>

// A value that an installed version noted under HKLM\Software\Tolvex\Tolvex
// Send Data: in this package's own registry view, else in the other one,
// where the package of the other architecture notes it (a 64-bit package in
// the 64-bit view, a 32-bit one in WOW6432Node). Nothing when neither holds
// a text that is not empty.
std::optional<std::wstring> RememberedSetting(const wchar_t* name);
