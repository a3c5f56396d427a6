// The fault guard with POSIX signals. One handler per fault signal, installed
// once: when the faulting thread is inside a guarded call, the handler notes
// the fault and jumps back into CallGuarded; otherwise it hands the signal on,
// so a fault in our own code still crashes the program. SIGABRT is guarded
// alike, but only when the guarded thread raised it itself (abort() inside
// the library); elsewhere, and when sent from outside, abort keeps its default.
#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#if defined(__aarch64__)
#include <asm/sigcontext.h>
#endif

#include "Failure.h"
#include "FaultGuard.h"
#include "GuardMessages.h"

namespace posapi {
namespace {

using guard_messages::Hex;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Where a guarded call is.
enum Stage : sig_atomic_t {
    kOutside = 0,    // not in a guarded call
    kCalling = 1,    // inside the library function
    kMeasuring = 2,  // looking for the end of the reply it returned
};

enum class Access { Unknown, Read, Write };

// What the handler saw. Plain data: it is written inside the signal handler.
struct FaultRecord {
    Stage stage;
    int signal;
    int code;
    std::uintptr_t instruction;
    std::uintptr_t stackPointer;
    std::uintptr_t dataAddress;
    Access access;
};

// The calling thread's guarded call. Trivial, so the handler may touch it.
struct GuardState {
    sigjmp_buf jump;
    volatile sig_atomic_t stage;
    FaultRecord fault;
};

thread_local GuardState tGuard;

// The handlers that were there before ours, indexed by signal number; written
// once before our handlers are installed.
struct sigaction gPrevious[NSIG];

std::uintptr_t InstructionOf(const ucontext_t& context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

std::uintptr_t StackPointerOf(const ucontext_t& context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(context.uc_mcontext.sp);
#else
    (void)context;
    return 0;
#endif
}

Access AccessOf(const ucontext_t& context) {
#if defined(__x86_64__) || defined(__i386__)
    // The page fault's error code: bit 1 is set for a write.
    return (context.uc_mcontext.gregs[REG_ERR] & 2) ? Access::Write : Access::Read;
#elif defined(__aarch64__)
    // The kernel appends the fault's syndrome register to the context; for a
    // data abort its bit 6 (WnR) is set for a write.
    const auto* block = reinterpret_cast<const _aarch64_ctx*>(context.uc_mcontext.__reserved);
    while (block->magic != 0 && block->size != 0) {
        if (block->magic == ESR_MAGIC) {
            const auto esr = reinterpret_cast<const esr_context*>(block)->esr;
            const auto exceptionClass = (esr >> 26) & 0x3F;
            if (exceptionClass == 0x24 || exceptionClass == 0x25)
                return (esr & (1u << 6)) ? Access::Write : Access::Read;
            return Access::Unknown;
        }
        block = reinterpret_cast<const _aarch64_ctx*>(reinterpret_cast<const char*>(block) +
                                                      block->size);
    }
    return Access::Unknown;
#else
    (void)context;
    return Access::Unknown;
#endif
}

void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = gPrevious[signal];
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // A signal sent (not raised by a fault) that was ignored stays ignored.
    if (previous.sa_handler == SIG_IGN && info->si_code <= 0) return;
    // Nobody else wants it: crash as if we had never been there. Returning
    // runs the faulting instruction again, which now meets the default
    // action; a signal sent by another process must be raised again.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    if (info->si_code <= 0) raise(signal);
}

// Whether this thread raised the signal itself (abort(), raise()), rather than
// another process sending it.
bool RaisedByThisProcess(const siginfo_t& info) {
    return info.si_code <= 0 && info.si_pid == getpid();
}

extern "C" void OnFault(int signal, siginfo_t* info, void* context) {
    GuardState& guard = tGuard;
    const Stage stage = static_cast<Stage>(guard.stage);
    if (stage == kOutside || (signal == SIGABRT && !RaisedByThisProcess(*info))) {
        PassOn(signal, info, context);
        return;
    }
    guard.stage = kOutside;
    const auto& machine = *static_cast<const ucontext_t*>(context);
    guard.fault = {stage,
                   signal,
                   info->si_code,
                   InstructionOf(machine),
                   StackPointerOf(machine),
                   reinterpret_cast<std::uintptr_t>(info->si_addr),
                   signal == SIGSEGV ? AccessOf(machine) : Access::Unknown};
    siglongjmp(guard.jump, 1);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFaultSignals)
        if (sigaction(signal, &action, &gPrevious[signal]) != 0)
            throw Failure("Cannot install the handler of signal " + std::to_string(signal) +
                          " that guards the calls into the PosAPI library");
}

// An alternate signal stack for the calling thread, so that the handler can
// still run when the library has used up the thread's stack. A stack the
// thread already has (a sanitizer sets one up) is kept.
class AlternateStack {
public:
    AlternateStack() {
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
            current.ss_size >= Size())
            return;
        void* memory =
            mmap(nullptr, Size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;  // the guard still works, only not on overflow
        stack_t ours{};
        ours.ss_sp = memory;
        ours.ss_size = Size();
        if (sigaltstack(&ours, nullptr) != 0) {
            munmap(memory, Size());
            return;
        }
        memory_ = memory;
    }
    ~AlternateStack() {
        if (!memory_) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory_, Size());
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    // Room for our handler and for a sanitizer's, which runs first.
    static std::size_t Size() {
        const long minimum = sysconf(_SC_MINSIGSTKSZ);
        return std::max<std::size_t>(128 * 1024, minimum > 0 ? 4 * minimum : 0);
    }

    void* memory_ = nullptr;
};

void EnsureAlternateStack() {
    thread_local AlternateStack stack;
}

std::string ModuleOf(std::uintptr_t address) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return "unknown";
    const std::string path = info.dli_fname;
    return path.substr(path.find_last_of('/') + 1);
}

// A fault on an address near the stack pointer can only be the stack running
// into its guard page.
bool IsStackOverflow(const FaultRecord& fault) {
    constexpr std::uintptr_t kNear = 64 * 1024;
    return fault.signal == SIGSEGV && fault.stackPointer != 0 &&
           fault.dataAddress + kNear >= fault.stackPointer &&
           fault.dataAddress <= fault.stackPointer + kNear;
}

std::string FaultName(const FaultRecord& fault) {
    switch (fault.signal) {
        case SIGSEGV:
            return IsStackOverflow(fault) ? "Stack overflow" : "Access violation";
        case SIGBUS:
            return "Bus error";
        case SIGILL:
            return "Illegal instruction";
        default:
            if (fault.code == FPE_INTDIV) return "Integer division by zero";
            if (fault.code == FPE_INTOVF) return "Integer overflow";
            return "Arithmetic fault";
    }
}

std::string DescribeFault(const FaultRecord& fault, const char* name) {
    if (fault.signal == SIGABRT) return guard_messages::Aborted(name);
    // The library returned, but its reply has no end that can be reached.
    if (fault.stage == kMeasuring) return guard_messages::UnreadableReply(name, fault.dataAddress);
    std::string message = FaultName(fault) + " at address " + Hex(fault.instruction) +
                          " in module '" + ModuleOf(fault.instruction) + "'";
    if (fault.signal == SIGSEGV && !IsStackOverflow(fault)) {
        const char* access = fault.access == Access::Write  ? "Write"
                             : fault.access == Access::Read ? "Read"
                                                            : "Access";
        message += std::string(". ") + access + " of address " + Hex(fault.dataAddress);
    }
    return message;
}

// Kept out of line and free of objects with destructors: siglongjmp returns
// into this frame and skips everything the fault interrupted.
//
// An abort() inside the library is left the same way, from inside abort's
// raise(SIGABRT). glibc (2.36 here) releases abort's own lock and resets its
// stage counter to 0 before it raises, just so that a handler may leave by a
// jump and a later abort() still works; newer glibc raises before it takes any
// lock. What the library itself held when it aborted (its own locks; glibc's
// malloc, finding its heap corrupt, aborts holding an arena's lock) stays as
// it was, as after any fault inside it: a later call may then wait on such a
// lock. That is acceptable: ending at once, with no word to the user and the
// upload's outcome unknown, is worse, and it is what the guard is there for.
[[gnu::noinline]] bool RunGuarded(LibraryFunction function, GuardedReply& reply) {
    GuardState& guard = tGuard;
    if (sigsetjmp(guard.jump, 1) != 0) return false;
    guard.stage = kCalling;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const char16_t* text = function();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.stage = kMeasuring;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::size_t length = 0;
    if (text)
        while (text[length] != 0) ++length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guard.stage = kOutside;
    reply = {text, length};
    return true;
}

}  // namespace

GuardedReply CallGuarded(LibraryFunction function, const char* name) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    EnsureAlternateStack();

    GuardedReply reply;
    bool returned = false;
    try {
        returned = RunGuarded(function, reply);
    } catch (...) {
        tGuard.stage = kOutside;  // an exception from the library leaves the guarded region too
        throw;
    }
    if (!returned) throw Failure(DescribeFault(tGuard.fault, name));
    return reply;
}

}  // namespace posapi
