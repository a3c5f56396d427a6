/*
 * Meets Platform.h's requests on Windows with the wide-character calls on the process's own
 * environment block, converting names and values between UTF-8 and UTF-16, with thread ids
 * numbered by the system, and with VirtualAlloc and VirtualProtect for pages.
 */
#include <windows.h>

#include <string>

#include "Platform.h"
#include "Utf16.h"

namespace standin {

std::string Setting(const char* name) {
    const std::u16string wideName = posapi::Utf8ToUtf16(name);
    const auto* key = reinterpret_cast<const wchar_t*>(wideName.c_str());
    // Starts at 64 units and grows to what the call asks for: a 100-unit value first returns 101,
    // the buffer becomes 101, and the second call returns 100.
    std::u16string value(64, u'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(key, reinterpret_cast<wchar_t*>(value.data()),
                                                     static_cast<DWORD>(value.size()));
        // A failed call also returns 0, and an empty variable, unset and failure all give "".
        if (length == 0) return "";  // unset (or empty)
        if (length < value.size()) {
            value.resize(length);
            return posapi::Utf16ToUtf8(value);
        }
        value.resize(length);  // too small: `length` counts the terminating NUL
    }
}

void ChangeSetting(const char* name, const std::string& value) {
    const std::u16string wideName = posapi::Utf8ToUtf16(name);
    const std::u16string wideValue = posapi::Utf8ToUtf16(value);
    // A null value removes the variable, matching Setting's "" for unset.
    SetEnvironmentVariableW(
        reinterpret_cast<const wchar_t*>(wideName.c_str()),
        value.empty() ? nullptr : reinterpret_cast<const wchar_t*>(wideValue.c_str()));
}

std::string CurrentThreadId() {
    return std::to_string(GetCurrentThreadId());
}

void WriteToBrokenPipe() {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // If no pipe can be made, nothing is written.
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return;
    CloseHandle(readEnd);
    const char byte = 0;
    DWORD written = 0;
    WriteFile(writeEnd, &byte, 1, &written, nullptr);  // fails: ERROR_NO_DATA
    CloseHandle(writeEnd);
}

std::size_t PageSize() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwPageSize;
}

void* AllocatePages(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

bool ForbidAccess(void* pages, std::size_t bytes) {
    DWORD previous = 0;
    return VirtualProtect(pages, bytes, PAGE_NOACCESS, &previous);
}

// MEM_RELEASE takes size 0 and the base address VirtualAlloc returned, so the size is not used.
void FreePages(void* pages, std::size_t) {
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace standin
