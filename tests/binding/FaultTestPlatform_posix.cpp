#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FaultTestPlatform.h"

namespace fault_test {
namespace {

// A page of a file mapping that lies past the file's end: reading it raises
// SIGBUS.
const char16_t* PastFileEnd() {
    std::FILE* file = std::tmpfile();
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0);
    std::fclose(file);
    return static_cast<const char16_t*>(page);
}

[[NO_SANITIZE]] const char16_t* TouchPastFileEnd() {
    const volatile char16_t* page = PastFileEnd();
    return reinterpret_cast<const char16_t*>(*page);
}

// "Hi" without its NUL, right before a page that cannot be read.
const char16_t* Unterminated() {
    const long page = sysconf(_SC_PAGESIZE);
    auto* pages = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(pages + page, page, PROT_NONE);
    auto* text = reinterpret_cast<char16_t*>(pages + page) - 2;
    text[0] = u'H';
    text[1] = u'i';
    return text;
}

[[noreturn]] const char16_t* Abort() {
    std::abort();
}

const std::string kUnreadable =
    "The reply of the PosAPI function test could not be read: it has no end before unreadable "
    "memory at address ";

}  // namespace

const char kOwnModule[] = "binding_tests";

std::vector<FaultCase> PlatformFaultCases() {
    return {{"BusError", &TouchPastFileEnd,
             "Bus error at address 0x[0-9a-f]+ in module 'binding_tests'"},
            {"Abort", &Abort, "The PosAPI function test aborted"},
            {"BadReplyPointer", &BadReplyPointer, kUnreadable + "0x20"},
            {"UnterminatedReply", &Unterminated, kUnreadable + "0x[0-9a-f]+000"},
            {"ReplyPastFileEnd", &PastFileEnd, kUnreadable + "0x[0-9a-f]+000"}};
}

void OnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    auto* argument = const_cast<std::function<void()>*>(&body);
    if (pthread_create(&thread, &attributes, run, argument) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace fault_test
