#include <windows.h>

#include "FaultTestPlatform.h"

namespace fault_test {
namespace {

// hlt is for the kernel only.
[[NO_SANITIZE]] const char16_t* Halt() {
    asm volatile("hlt");
    return nullptr;
}

DWORD WINAPI RunBody(void* argument) {
    (*static_cast<const std::function<void()>*>(argument))();
    return 0;
}

LONG WINAPI EndTheProcess(EXCEPTION_POINTERS*) {
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

const char kOwnModule[] = "binding_tests\\.exe";

std::vector<FaultCase> PlatformFaultCases() {
    return {{"PrivilegedInstruction", &Halt,
             "Privileged instruction at address 0x[0-9a-f]+ in module 'binding_tests\\.exe'"},
            {"BadReplyPointer", &BadReplyPointer,
             "The reply of the PosAPI function test could not be read: it has no end before "
             "unreadable memory at address 0x20"}};
}

void OnSmallStack(const std::function<void()>& body) {
    auto* argument = const_cast<std::function<void()>*>(&body);
    HANDLE thread = CreateThread(nullptr, 256 * 1024, RunBody, argument,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

void LetUnhandledFaultsEndTheProcess() {
    SetUnhandledExceptionFilter(EndTheProcess);
}

}  // namespace fault_test
