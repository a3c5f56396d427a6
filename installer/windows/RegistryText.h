#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A text value under HKEY_LOCAL_MACHINE in one registry view (KEY_WOW64_64KEY
// or KEY_WOW64_32KEY); nothing when the key or value is missing or empty.
std::optional<std::wstring> MachineRegistryText(const wchar_t* key, const wchar_t* name,
                                                REGSAM view);
