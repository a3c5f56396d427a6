// The fault guard on Windows. GCC for Windows has no __try/__except, so a
// vectored exception handler does the catching: when the faulting thread is
// inside a guarded call, the handler notes the exception and lets the thread
// continue in a recovery stub, which jumps back into CallGuarded with
// __builtin_longjmp (it restores registers only and unwinds nothing; the
// frames it skips are the library's and hold nothing of ours). Any other
// exception, and any fault outside a guarded call, goes on its usual way.
//
// Vectored handlers run before the frames' own handlers, so a fault that the
// library would have caught itself also ends the guarded call.
#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "Failure.h"
#include "FaultGuard.h"
#include "GuardMessages.h"
#include "Utf16.h"

namespace posapi {
namespace {

using guard_messages::Hex;

// What the handler saw. Plain data: it is written inside the handler.
struct FaultRecord {
    DWORD code;
    std::uintptr_t instruction;
    ULONG_PTR accessKind;  // for an access violation: 0 read, 1 write, 8 execute
    std::uintptr_t dataAddress;
};

// The calling thread's guarded call. Trivial, so the handler may touch it.
struct GuardState {
    void* jump[5];  // the buffer of __builtin_setjmp
    volatile LONG active;
    FaultRecord fault;
};

thread_local GuardState tGuard;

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

// Where the thread continues after a fault, with the registers of the
// handler's own stack (see OnException).
[[noreturn, gnu::noinline]] void ResumeAfterFault() {
    __builtin_longjmp(tGuard.jump, 1);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
    GuardState& guard = tGuard;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (!guard.active || !IsProcessorFault(record.ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    guard.active = 0;
    const bool hasAccess = (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                            record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
                           record.NumberParameters >= 2;
    guard.fault = {record.ExceptionCode, reinterpret_cast<std::uintptr_t>(record.ExceptionAddress),
                   hasAccess ? record.ExceptionInformation[0] : 0,
                   hasAccess ? static_cast<std::uintptr_t>(record.ExceptionInformation[1]) : 0};

    // Continue on this handler's stack: it is committed and lies below every
    // frame of the guarded call, and nothing on it is needed once the system
    // has loaded the changed context. The stub is entered as if called.
    volatile char here = 0;
    const auto stack = (reinterpret_cast<std::uintptr_t>(&here) - 256) & ~std::uintptr_t{15};
    CONTEXT& context = *pointers->ContextRecord;
#if defined(__x86_64__)
    context.Rsp = stack - 8;
    context.Rip = reinterpret_cast<DWORD64>(&ResumeAfterFault);
#elif defined(__i386__)
    context.Esp = stack - 4;
    context.Eip = reinterpret_cast<DWORD>(&ResumeAfterFault);
#elif defined(__aarch64__)
    context.Sp = stack;
    context.Pc = reinterpret_cast<DWORD64>(&ResumeAfterFault);
#else
#error "The fault guard does not know this processor's context"
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

void InstallHandler() {
    // First in line: the frames' handlers, ours included, come after it anyway.
    static const PVOID handler = AddVectoredExceptionHandler(1, OnException);
    if (!handler)
        throw Failure("Cannot install the handler that guards the calls into the PosAPI library");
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

std::string DescribeFault(const FaultRecord& fault) {
    std::string message = FaultName(fault.code) + " at address " + Hex(fault.instruction) +
                          " in module '" + ModuleOf(fault.instruction) + "'";
    if (fault.code == EXCEPTION_ACCESS_VIOLATION || fault.code == EXCEPTION_IN_PAGE_ERROR) {
        const char* access = fault.accessKind == 1   ? "Write"
                             : fault.accessKind == 8 ? "Execution"
                                                     : "Read";
        message += std::string(". ") + access + " of address " + Hex(fault.dataAddress);
    }
    return message;
}

// Kept out of line and free of objects with destructors: the recovery stub
// returns into this frame and skips everything the fault interrupted.
[[gnu::noinline]] bool RunGuarded(LibraryFunction function, GuardedReply& reply) {
    GuardState& guard = tGuard;
    if (__builtin_setjmp(guard.jump) != 0) return false;
    guard.active = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const char16_t* text = function();
    std::size_t length = 0;
    if (text)
        while (text[length] != 0) ++length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.active = 0;
    reply = {text, length};
    return true;
}

}  // namespace

GuardedReply CallGuarded(LibraryFunction function, [[maybe_unused]] const char* name) {
    InstallHandler();

    GuardedReply reply;
    bool returned = false;
    try {
        returned = RunGuarded(function, reply);
    } catch (...) {
        tGuard.active = 0;  // an exception from the library leaves the guarded region too
        throw;
    }
    if (!returned) {
        // The overflow used up the stack's guard page; without a new one the
        // next overflow would end the process.
        if (tGuard.fault.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
        throw Failure(DescribeFault(tGuard.fault));
    }
    return reply;
}

}  // namespace posapi
