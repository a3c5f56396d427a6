#include "RememberedSettings.h"

#include "RegistryText.h"

std::optional<std::wstring> RememberedSetting(const wchar_t* name) {
#if defined(_WIN64)
    constexpr REGSAM own = KEY_WOW64_64KEY, other = KEY_WOW64_32KEY;
#else
    constexpr REGSAM own = KEY_WOW64_32KEY, other = KEY_WOW64_64KEY;
#endif
    constexpr auto key = L"Software\\Tolvex\\Tolvex Send Data";
    if (auto value = MachineRegistryText(key, name, own)) return value;
    return MachineRegistryText(key, name, other);
}
