// The fault guard on Windows: the library call runs in a frame with an
// exception handler of its own (ExceptionFrame), as a caller compiled with
// __try/__except would guard it. The system offers that handler only what
// escapes the library: an exception that a handler inside the library takes
// care of never reaches it, and every one that does reach it ends the call,
// whatever its code: a processor fault, another language's exception
// (Delphi's, another compiler's C++) or a code of the library's own. The
// library's frames are unwound on the way out, so their own cleanups run.
// GCC's C++ exceptions pass through to the caller unchanged.
//
// abort() in the library ends the call too: the C run-times' abort() raises
// SIGABRT through their own signal tables first, and our handler there leaves
// the guarded frame when the aborting thread is inside a guarded call.
#include <malloc.h>
#include <windows.h>

#include <cstdint>

#include "CRunTimes_windows.h"
#include "EscapedException_windows.h"
#include "ExceptionFrame_windows.h"
#include "Failure.h"
#include "FaultGuard.h"
#include "GuardMessages.h"

namespace posapi {
namespace {

// Our own code for a call left from the abort handler; it is never raised,
// only shown to the unwind handlers of the library's frames.
constexpr DWORD kAborted = 0xE0AB0127;

// One guarded call, on the calling thread's stack.
struct GuardedCall {
    LibraryFunction function;
    seh::ExceptionFrame* frame = nullptr;
    GuardedReply reply;
    EscapedException escaped;
    // Set once the library has returned: a fault from here on is ours, met
    // while we measure its reply.
    volatile bool measuring = false;
};

// The calling thread's innermost guarded call, for the abort handler.
thread_local GuardedCall* tCall = nullptr;

// Makes a guarded call the calling thread's innermost for as long as it runs.
class Innermost {
public:
    explicit Innermost(GuardedCall& call) : outer_(tCall) { tCall = &call; }
    ~Innermost() { tCall = outer_; }
    Innermost(const Innermost&) = delete;
    Innermost& operator=(const Innermost&) = delete;

private:
    GuardedCall* outer_;
};

// The guard's filter: every exception that escapes the library call is taken.
bool TakeEscaping(const EXCEPTION_RECORD& record, const CONTEXT& context, void* state) {
    auto& call = *static_cast<GuardedCall*>(state);
    NoteEscapedException(record, context, reinterpret_cast<std::uintptr_t>(call.frame),
                         call.escaped);
    return true;
}

// abort() on a thread inside a guarded call ends that call; elsewhere it
// takes its course.
void LeaveOnAbort() {
    GuardedCall* call = tCall;
    if (!call) return;
    call->escaped.code = kAborted;
    EXCEPTION_RECORD record{};
    record.ExceptionCode = kAborted;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    call->frame->Leave(record);
}

void CallAndMeasure(void* argument) {
    auto& call = *static_cast<GuardedCall*>(argument);
    const char16_t* text = call.function();
    call.measuring = true;
    std::size_t length = 0;
    if (text)
        while (text[length] != 0) ++length;
    call.reply = {text, length};
}

// Room on the calling thread's stack for handling a stack overflow: the
// system's dispatch, our frame's handler and its way back. Windows keeps the
// guarantee below its moving guard page. Wine commits a thread's whole stack
// with one guard page at its very end, which leaves the dispatch about a page;
// a guard page at the upper end of the guarantee makes Wine raise the
// overflow there and hand over the room below it. On Windows that page is not
// committed yet and is left alone.
void KeepRoomForOverflowHandling() {
    thread_local const bool kept = [] {
        constexpr ULONG kRoom = 64 * 1024;
        ULONG room = kRoom;
        if (!SetThreadStackGuarantee(&room)) return false;
        MEMORY_BASIC_INFORMATION stack;
        const char here = 0;
        if (VirtualQuery(&here, &stack, sizeof stack) == 0) return false;
        char* const upperEnd = static_cast<char*>(stack.AllocationBase) + kRoom;
        MEMORY_BASIC_INFORMATION page;
        if (VirtualQuery(upperEnd, &page, sizeof page) == 0 || page.State != MEM_COMMIT ||
            (page.Protect & PAGE_GUARD) ||
            reinterpret_cast<std::uintptr_t>(upperEnd) + kRoom >
                reinterpret_cast<std::uintptr_t>(&here))
            return true;
        DWORD previous = 0;
        return VirtualProtect(upperEnd, 1, PAGE_READWRITE | PAGE_GUARD, &previous) != 0;
    }();
    (void)kept;
}

}  // namespace

GuardedReply CallGuarded(LibraryFunction function, const char* name) {
    c_run_times::ArmAbortHandlers(&LeaveOnAbort);
    KeepRoomForOverflowHandling();
    GuardedCall call{function, nullptr, {}, {}, false};
    seh::ExceptionFrame frame(&TakeEscaping, &call);
    call.frame = &frame;
    bool returned;
    {
        const Innermost innermost(call);
        returned = frame.Run(&CallAndMeasure, &call);
    }
    if (returned) return call.reply;
    if (call.escaped.code == kAborted) throw Failure(guard_messages::Aborted(name));
    if (call.measuring && (call.escaped.code == EXCEPTION_ACCESS_VIOLATION ||
                           call.escaped.code == EXCEPTION_IN_PAGE_ERROR))
        throw Failure(guard_messages::UnreadableReply(name, call.escaped.dataAddress));
    // The overflow used up the stack's guard page; without a new one the next
    // overflow would end the process.
    if (call.escaped.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
    throw Failure(DescribeEscapedException(call.escaped));
}

}  // namespace posapi
