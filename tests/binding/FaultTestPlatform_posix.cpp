#include <pthread.h>
#include <sys/mman.h>

#include <cstdio>

#include "FaultTestPlatform.h"

namespace fault_test {
namespace {

// Touches a page of a file mapping that lies past the file's end.
[[NO_SANITIZE]] const char16_t* TouchPastFileEnd() {
    std::FILE* file = std::tmpfile();
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0);
    std::fclose(file);
    return static_cast<const char16_t*>(page);  // measuring it faults
}

}  // namespace

const char kOwnModule[] = "binding_tests";

std::vector<FaultCase> PlatformFaultCases() {
    return {{"BusError", &TouchPastFileEnd,
             "Bus error at address 0x[0-9a-f]+ in module 'binding_tests'"}};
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
