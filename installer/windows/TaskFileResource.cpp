#include "TaskFileResource.h"

#include <windows.h>

#include <stdexcept>
#include <string_view>

#include "Resources.h"
#include "WideText.h"

namespace {

HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

std::string ShippedTaskFile() {
    const HMODULE module = ThisModule();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_TASK_FILE), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw std::runtime_error("the installer lacks its task file");
    const std::string_view file(static_cast<const char*>(bytes), SizeofResource(module, found));
    if (file.starts_with("\xFF\xFE")) {
        const std::wstring_view utf16(reinterpret_cast<const wchar_t*>(file.data() + 2),
                                      (file.size() - 2) / 2);
        return Utf8(utf16);
    }
    return std::string(file);
}
