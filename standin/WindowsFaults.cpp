#include "WindowsFaults.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ExceptionFrame_windows.h"
#include "Utf16.h"

namespace standin {
namespace {

constexpr DWORD kDelphiException = 0x0EEDFADE;

// Delphi's string header before a UnicodeString's characters.
struct StringHeader {
#if defined(_WIN64)
    std::uint32_t padding = 0;
#endif
    std::uint16_t codePage = 1200;  // UTF-16
    std::uint16_t elementSize = 2;
    std::int32_t references = -1;  // a constant: never freed
    std::int32_t length = 0;       // in characters, without the terminating NUL
};

// An exception object: the class pointer, then the message's characters.
struct DelphiObject {
    const void* classPointer;
    const char16_t* message;
};

// Stands in for a class's virtual method table; only its address is used.
const void* const kExceptionClass[4] = {};

// The calling thread's prepared exception, kept until the next: the caller
// reads it while the exception is dispatched.
thread_local std::vector<char> tMessage;
thread_local DelphiObject tObject;

[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void ReadAddressZero(void*) {
    const char* volatile nowhere = nullptr;
    [[maybe_unused]] const volatile char first = *nowhere;
}

bool TakeAccessViolation(const EXCEPTION_RECORD& record, const CONTEXT&, void*) {
    return record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION;
}

}  // namespace

void RaiseCode(unsigned long code) {
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    __builtin_unreachable();
}

void FaultAndRecover() {
    posapi::seh::ExceptionFrame probe(&TakeAccessViolation, nullptr);
    probe.Run(&ReadAddressZero, nullptr);
}

void PrepareDelphiException(const char* message) {
    tObject = {kExceptionClass, nullptr};
    if (!message) return;
    const std::u16string text = posapi::Utf8ToUtf16(message);
    StringHeader header;
    header.length = static_cast<std::int32_t>(text.size());
    tMessage.assign(sizeof header + (text.size() + 1) * sizeof(char16_t), 0);
    std::copy_n(reinterpret_cast<const char*>(&header), sizeof header, tMessage.data());
    std::copy_n(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t),
                tMessage.data() + sizeof header);
    tObject.message = reinterpret_cast<const char16_t*>(tMessage.data() + sizeof header);
}

void RaisePreparedDelphiException() {
    // As Delphi's own raise: the address of the raise, the object, and the
    // registers that its handlers restore, which no caller of ours uses.
    const ULONG_PTR arguments[7] = {reinterpret_cast<ULONG_PTR>(__builtin_return_address(0)),
                                    reinterpret_cast<ULONG_PTR>(&tObject)};
    RaiseException(kDelphiException, EXCEPTION_NONCONTINUABLE, 7, arguments);
    __builtin_unreachable();
}

}  // namespace standin
