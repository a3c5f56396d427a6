// A frame-based exception handler for GCC, which has no __try/__except.
//
// x86-64: the entry code below is a function of its own with an entry in the
// image's function table that names its handler for the search phase only
// (.seh_handler ... @except), so the system never calls it while unwinding.
// When the filter takes an exception, the handler unwinds to the entry code's
// frame with RtlUnwindEx, which runs the unwind handlers of every frame in
// between and resumes at the entry code's resume label with 0 as result.
//
// x86: Run puts a record on the thread's FS:[0] chain for the time of the
// body. When the filter takes an exception, the handler unwinds the records
// above it with RtlUnwind and jumps back into Run with __builtin_longjmp.
// GCC's C++ exceptions on x86 use the DWARF unwinder and pass by the chain
// altogether; Run takes its record off when one goes through.

#include "ExceptionFrame_windows.h"

#include <cstddef>

namespace posapi::seh {
namespace {

// GCC's own exceptions: its C++ throw and the unwinding it raises for it, with
// "GCC" in the low bytes and the kind in bits 24 to 27.
bool IsGccException(DWORD code) {
    return (code & 0xF0FFFFFFu) == 0x20474343u;
}

}  // namespace

struct ExceptionFrame::Private {
    // Whether the frame takes `record`, asked by its handler.
    static bool Takes(ExceptionFrame& frame, const EXCEPTION_RECORD& record,
                      const CONTEXT& context) {
        if (record.ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return false;
        if (IsGccException(record.ExceptionCode) || frame.filtering_) return false;
        frame.filtering_ = true;
        const bool taken = frame.filter_(record, context, frame.state_);
        frame.filtering_ = false;
        return taken;
    }

#if defined(__x86_64__)
    static_assert(offsetof(ExceptionFrame, establisher_) == 0, "the entry code stores it first");
#elif defined(__i386__)
    static_assert(offsetof(ExceptionFrame, registration_) == 0, "the handler is given its address");

    // RtlUnwind does not keep EBX, ESI and EDI on every version of Windows:
    // declaring them used makes this function save and restore them.
    [[gnu::noinline]] static void UnwindAbove(ExceptionFrame& frame, EXCEPTION_RECORD& record) {
        asm volatile("" : : : "ebx", "esi", "edi", "memory");
        RtlUnwind(&frame.registration_, nullptr, &record, nullptr);
    }

    [[noreturn]] static void Resume(ExceptionFrame& frame, EXCEPTION_RECORD& record) {
        UnwindAbove(frame, record);
        __builtin_longjmp(frame.resume_, 1);
    }

    // The head of the thread's chain, ExceptionList at FS:[0].
    static EXCEPTION_REGISTRATION_RECORD* ChainHead() {
        EXCEPTION_REGISTRATION_RECORD* head;
        asm volatile("movl %%fs:0, %0" : "=r"(head));
        return head;
    }
    static void SetChainHead(EXCEPTION_REGISTRATION_RECORD* head) {
        asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
    }

    static void Push(ExceptionFrame& frame) {
        frame.registration_.Next = ChainHead();
        SetChainHead(&frame.registration_);
    }

    // Takes the frame's record off the chain; the records above it are gone
    // already (unwound, or never there for a C++ exception).
    static void Pop(ExceptionFrame& frame) {
        SetChainHead(frame.registration_.Next);
    }

    // Kept out of line and free of objects with destructors: the handler
    // jumps back into this frame and skips everything in between.
    [[gnu::noinline]] static bool RunRegistered(ExceptionFrame& frame, void (*body)(void*),
                                                void* argument) {
        if (__builtin_setjmp(frame.resume_) != 0) return false;
        body(argument);
        return true;
    }
#endif
};

#if defined(__x86_64__)

extern "C" {
// int posapi_seh_run(ExceptionFrame* frame, void (*body)(void*), void* argument)
int posapi_seh_run(ExceptionFrame*, void (*)(void*), void*);
extern const char posapi_seh_resume[];
EXCEPTION_DISPOSITION posapi_seh_handler(EXCEPTION_RECORD*, void*, CONTEXT*, DISPATCHER_CONTEXT*);
}

// The frame's stack pointer goes into the frame object, and the object's
// address into the frame's own slot 32 bytes up, where the handler finds it
// from the establisher frame (the stack pointer after the prologue). The nop
// keeps the return address out of the epilogue, which the unwinder would
// otherwise take for a frame already half gone.
asm(R"(
    .text
    .p2align 4
    .globl posapi_seh_run
    .def posapi_seh_run; .scl 2; .type 32; .endef
    .seh_proc posapi_seh_run
posapi_seh_run:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    movq %rsp, (%rcx)
    movq %rcx, 32(%rsp)
    movq %r8, %rcx
    call *%rdx
    nop
    movl $1, %eax
    .globl posapi_seh_resume
posapi_seh_resume:
    addq $40, %rsp
    ret
    .seh_handler posapi_seh_handler, @except
    .seh_endproc
)");

extern "C" EXCEPTION_DISPOSITION posapi_seh_handler(EXCEPTION_RECORD* record, void* establisher,
                                                    CONTEXT* context,
                                                    DISPATCHER_CONTEXT* dispatcher) {
    auto& frame = **reinterpret_cast<ExceptionFrame**>(static_cast<char*>(establisher) + 32);
    if (!ExceptionFrame::Private::Takes(frame, *record, *context)) return ExceptionContinueSearch;
    RtlUnwindEx(establisher, const_cast<char*>(posapi_seh_resume), record, nullptr,
                dispatcher->ContextRecord, dispatcher->HistoryTable);
    return ExceptionContinueSearch;  // RtlUnwindEx does not return
}

bool ExceptionFrame::Run(void (*body)(void*), void* argument) {
    return posapi_seh_run(this, body, argument) != 0;
}

void ExceptionFrame::Leave(EXCEPTION_RECORD& record) {
    CONTEXT scratch;
    RtlUnwindEx(establisher_, const_cast<char*>(posapi_seh_resume), &record, nullptr, &scratch,
                nullptr);
    __builtin_unreachable();
}

#elif defined(__i386__)

namespace {

EXCEPTION_DISPOSITION NTAPI OnException(EXCEPTION_RECORD* record, void* establisher,
                                        CONTEXT* context, void*) {
    // The registration record is the frame object's first member.
    auto& frame = *static_cast<ExceptionFrame*>(establisher);
    if (!ExceptionFrame::Private::Takes(frame, *record, *context)) return ExceptionContinueSearch;
    ExceptionFrame::Private::Resume(frame, *record);
}

}  // namespace

bool ExceptionFrame::Run(void (*body)(void*), void* argument) {
    registration_.Handler = &OnException;
    Private::Push(*this);
    bool returned;
    try {
        returned = Private::RunRegistered(*this, body, argument);
    } catch (...) {
        Private::Pop(*this);
        throw;
    }
    Private::Pop(*this);
    return returned;
}

void ExceptionFrame::Leave(EXCEPTION_RECORD& record) {
    Private::Resume(*this, record);
}

#endif

ExceptionFrame::ExceptionFrame(Filter filter, void* state) : filter_(filter), state_(state) {}

}  // namespace posapi::seh
