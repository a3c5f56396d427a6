// The fault guard on Windows: the library call runs in a frame with an
// exception handler of its own (ExceptionFrame), as a caller compiled with
// __try/__except would guard it. The system offers that handler only what
// escapes the library: an exception that a handler inside the library takes
// care of never reaches it, and every one that does reach it ends the call,
// whatever its code: a processor fault, another language's exception
// (Delphi's, another compiler's C++) or a code of the library's own. The
// library's frames are unwound on the way out, so their own cleanups run.
// GCC's C++ exceptions pass through to the caller unchanged.
#include <malloc.h>
#include <windows.h>

#include <cstdint>

#include "EscapedException_windows.h"
#include "ExceptionFrame_windows.h"
#include "Failure.h"
#include "FaultGuard.h"

namespace posapi {
namespace {

// One guarded call, on the calling thread's stack.
struct GuardedCall {
    LibraryFunction function;
    seh::ExceptionFrame* frame = nullptr;
    GuardedReply reply;
    EscapedException escaped;
};

// The guard's filter: every exception that escapes the library call is taken.
bool TakeEscaping(const EXCEPTION_RECORD& record, const CONTEXT& context, void* state) {
    auto& call = *static_cast<GuardedCall*>(state);
    NoteEscapedException(record, context, reinterpret_cast<std::uintptr_t>(call.frame),
                         call.escaped);
    return true;
}

void CallAndMeasure(void* argument) {
    auto& call = *static_cast<GuardedCall*>(argument);
    const char16_t* text = call.function();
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

GuardedReply CallGuarded(LibraryFunction function, [[maybe_unused]] const char* name) {
    KeepRoomForOverflowHandling();
    GuardedCall call{function, nullptr, {}, {}};
    seh::ExceptionFrame frame(&TakeEscaping, &call);
    call.frame = &frame;
    if (frame.Run(&CallAndMeasure, &call)) return call.reply;
    // The overflow used up the stack's guard page; without a new one the next
    // overflow would end the process.
    if (call.escaped.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
    throw Failure(DescribeEscapedException(call.escaped));
}

}  // namespace posapi
