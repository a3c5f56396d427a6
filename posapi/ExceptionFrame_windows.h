#pragma once

#include <windows.h>

namespace posapi::seh {

// Decides whether an exception that escaped the frame's body is taken. It is
// asked while the system still searches for a handler, before anything is
// unwound, on the stack of the thread that raised the exception: it must not
// allocate, lock or throw, and only note what it needs. `state` is the one
// given to the frame.
using Filter = bool (*)(const EXCEPTION_RECORD& record, const CONTEXT& context, void* state);

// A stack frame with a frame-based exception handler of its own: what
// __try { body(argument); } __except (filter) {} is with the compilers that
// have __try, which GCC has not. On x86-64 the handler is a scope in the
// function table, on x86 a record on the thread's FS:[0] chain. The system
// offers the frame only what no handler nearer the exception has taken care
// of, in the order of the stack, so whatever body handles itself never
// reaches the filter. When the filter takes an exception, the frames of body
// are unwound (their own handlers run their cleanups on the way) and Run
// returns false. GCC's own C++ exceptions are never offered: they pass
// through to the caller's catch, as do calls of the unwinding.
class ExceptionFrame {
public:
    ExceptionFrame(Filter filter, void* state);
    ExceptionFrame(const ExceptionFrame&) = delete;
    ExceptionFrame& operator=(const ExceptionFrame&) = delete;

    // Runs body(argument) in the frame: true when it returned, false when the
    // filter took an exception. Runs one body at a time.
    bool Run(void (*body)(void*), void* argument);

    // Ends the body that runs in this frame as if the filter had just taken
    // `record`: for code that body calls which must not return to it (a C
    // run-time's signal handler). Only on the thread of Run, while it runs.
    [[noreturn]] void Leave(EXCEPTION_RECORD& record);

    // For the frame's own handler.
    struct Private;

private:
#if defined(__x86_64__)
    void* establisher_ = nullptr;  // first: the frame's stack pointer, stored by its entry code
#elif defined(__i386__)
    EXCEPTION_REGISTRATION_RECORD registration_{};  // first: the handler gets its address
    void* resume_[5] = {};                          // the buffer of __builtin_setjmp
#else
#error "ExceptionFrame knows x86-64 and x86 only"
#endif
    Filter filter_;
    void* state_;
    bool filtering_ = false;  // an exception inside the filter must not reach it again
};

}  // namespace posapi::seh
