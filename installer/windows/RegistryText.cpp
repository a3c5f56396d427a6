#include "RegistryText.h"

#include <vector>

std::optional<std::wstring> MachineRegistryText(const wchar_t* key, const wchar_t* name,
                                                REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD size = 0;
    std::optional<std::wstring> found;
    if (RegGetValueW(opened, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) ==
            ERROR_SUCCESS &&
        size > sizeof(wchar_t)) {
        std::vector<wchar_t> value(size / sizeof(wchar_t) + 1);
        if (RegGetValueW(opened, nullptr, name, RRF_RT_REG_SZ, nullptr, value.data(), &size) ==
            ERROR_SUCCESS)
            found = std::wstring(value.data());
    }
    RegCloseKey(opened);
    return found;
}
