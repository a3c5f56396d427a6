#include "EscapedException_windows.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "CRunTimes_windows.h"
#include "GuardMessages.h"
#include "Utf16.h"

namespace posapi {
namespace {

using guard_messages::Hex;

// Delphi raises its exceptions with this code; ExceptionInformation[1] is the
// exception object.
constexpr DWORD kDelphiException = 0x0EEDFADE;

bool IsProcessorFault(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
            return true;
        default:
            return false;
    }
}

// Whether [address, address + size) is committed memory that may be read.
bool IsReadable(std::uintptr_t address, std::size_t size) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const std::uintptr_t end = address + size;
    if (address == 0 || end < address) return false;
    while (address < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0)
            return false;
        if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(region.Protect & kReadable))
            return false;
        address = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

// Copies another module's memory, where it can be read.
bool ReadForeign(std::uintptr_t address, void* into, std::size_t size) {
    if (!IsReadable(address, size)) return false;
    std::memcpy(into, reinterpret_cast<const void*>(address), size);
    return true;
}

// A Delphi exception object starts with its class pointer and its message, a
// UnicodeString: a pointer to UTF-16 characters that follow a header whose
// last fields are the code page (1200, UTF-16), the element size (2), the
// reference count and the length in characters.
void NoteDelphiMessage(const EXCEPTION_RECORD& record, EscapedException& escaped) {
    if (record.ExceptionCode != kDelphiException || record.NumberParameters < 2) return;
    std::uintptr_t object[2];  // the class pointer, the message
    if (!ReadForeign(record.ExceptionInformation[1], object, sizeof object)) return;
    struct {
        std::uint16_t codePage;
        std::uint16_t elementSize;
        std::int32_t references;
        std::int32_t length;
    } header;
    const std::uintptr_t characters = object[1];
    if (characters < sizeof header ||
        !ReadForeign(characters - sizeof header, &header, sizeof header))
        return;
    if (header.codePage != 1200 || header.elementSize != 2 || header.length <= 0) return;
    std::size_t length = static_cast<std::size_t>(header.length);
    escaped.messageCut = length > EscapedException::kMessageLimit;
    if (escaped.messageCut) length = EscapedException::kMessageLimit;
    if (ReadForeign(characters, escaped.message.data(), length * sizeof(char16_t)))
        escaped.messageLength = length;
}

// Notes the return addresses above the point where an exception was raised,
// up to `top`, so that the message can name the code that asked the system to
// raise it rather than the system.
void NoteCallers(const CONTEXT& context, std::uintptr_t top, EscapedException& escaped) {
#if defined(__x86_64__)
    // Every function but a leaf has its entry in a function table.
    CONTEXT frame = context;
    while (escaped.callerCount < EscapedException::kCallerLimit) {
        DWORD64 imageBase = 0;
        if (PRUNTIME_FUNCTION entry = RtlLookupFunctionEntry(frame.Rip, &imageBase, nullptr)) {
            PVOID handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, frame.Rip, entry, &frame, &handlerData,
                             &establisher, nullptr);
        } else {  // a leaf: the return address is on top of the stack
            if (!ReadForeign(frame.Rsp, &frame.Rip, sizeof frame.Rip)) return;
            frame.Rsp += sizeof frame.Rip;
        }
        if (frame.Rip == 0 || frame.Rsp >= top) return;
        escaped.callers[escaped.callerCount++] = frame.Rip;
    }
#elif defined(__i386__)
    // The chain of frame pointers, as far as the code on the stack keeps one;
    // the system's own functions do.
    std::uintptr_t framePointer = context.Ebp;
    while (escaped.callerCount < EscapedException::kCallerLimit && framePointer % 4 == 0 &&
           framePointer < top) {
        std::uintptr_t link[2];  // the caller's frame pointer, the return address
        if (!ReadForeign(framePointer, link, sizeof link) || link[1] == 0) return;
        escaped.callers[escaped.callerCount++] = link[1];
        if (link[0] <= framePointer) return;
        framePointer = link[0];
    }
#endif
}

std::string ModuleOf(std::uintptr_t address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(address), &module))
        return "unknown";
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0) return "unknown";
    const std::u16string_view full(reinterpret_cast<const char16_t*>(path), length);
    const auto slash = full.find_last_of(u"\\/");
    return Utf16ToUtf8(slash == full.npos ? full : full.substr(slash + 1));
}

// Whether the code at `address` only raised the exception on behalf of its
// caller: the system's RaiseException, or the C++ throw of a Microsoft
// run-time. Code in no module is no sure place either.
bool RaisesOnBehalf(std::uintptr_t address) {
    std::string module = ModuleOf(address);
    for (char& c : module)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    for (std::string_view name : {"unknown", "ntdll.dll", "kernelbase.dll", "kernel32.dll",
                                  "vcruntime140.dll", "vcruntime140_1.dll"})
        if (module == name) return true;
    return c_run_times::IsCRunTime(module);
}

// Where a raised exception comes from: the first place on its way up that did
// not only raise it on behalf of another.
std::uintptr_t RaisedAt(const EscapedException& escaped) {
    if (!RaisesOnBehalf(escaped.address)) return escaped.address;
    for (int i = 0; i < escaped.callerCount; ++i)
        if (!RaisesOnBehalf(escaped.callers[i])) return escaped.callers[i];
    return escaped.address;
}

std::string FaultName(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
            return "Access violation";
        case EXCEPTION_IN_PAGE_ERROR:
            return "In-page error";
        case EXCEPTION_STACK_OVERFLOW:
            return "Stack overflow";
        case EXCEPTION_DATATYPE_MISALIGNMENT:
            return "Misaligned data access";
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
            return "Array bounds exceeded";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
            return "Illegal instruction";
        case EXCEPTION_PRIV_INSTRUCTION:
            return "Privileged instruction";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
            return "Integer division by zero";
        case EXCEPTION_INT_OVERFLOW:
            return "Integer overflow";
        default:
            return "Arithmetic fault";
    }
}

std::string DescribeFault(const EscapedException& fault) {
    std::string message = FaultName(fault.code) + " at address " + Hex(fault.address) +
                          " in module '" + ModuleOf(fault.address) + "'";
    if (fault.code == EXCEPTION_ACCESS_VIOLATION || fault.code == EXCEPTION_IN_PAGE_ERROR) {
        const char* access = fault.accessKind == 1   ? "Write"
                             : fault.accessKind == 8 ? "Execution"
                                                     : "Read";
        message += std::string(". ") + access + " of address " + Hex(fault.dataAddress);
    }
    return message;
}

std::string DescribeRaised(const EscapedException& raised) {
    if (raised.messageLength > 0) {
        std::u16string_view message(raised.message.data(), raised.messageLength);
        if (raised.messageCut && (message.back() & 0xFC00) == 0xD800)
            message.remove_suffix(1);  // half a surrogate pair
        return Utf16ToUtf8(message) + (raised.messageCut ? "…" : "");
    }
    char code[11];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(raised.code));
    const std::uintptr_t address = RaisedAt(raised);
    return std::string("Exception ") + code + " at address " + Hex(address) + " in module '" +
           ModuleOf(address) + "'";
}

}  // namespace

void NoteEscapedException(const EXCEPTION_RECORD& record, const CONTEXT& context,
                          std::uintptr_t top, EscapedException& escaped) {
    escaped.code = record.ExceptionCode;
    escaped.address = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    if (!IsProcessorFault(record.ExceptionCode)) {
        NoteCallers(context, top, escaped);
        NoteDelphiMessage(record, escaped);
    } else if ((record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
               record.NumberParameters >= 2) {
        escaped.accessKind = record.ExceptionInformation[0];
        escaped.dataAddress = static_cast<std::uintptr_t>(record.ExceptionInformation[1]);
    }
}

std::string DescribeEscapedException(const EscapedException& escaped) {
    return IsProcessorFault(escaped.code) ? DescribeFault(escaped) : DescribeRaised(escaped);
}

}  // namespace posapi
