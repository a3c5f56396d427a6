/*
 * Meets Platform.h's requests on POSIX systems with the C library's environment calls, a pipe, and
 * mmap and mprotect for pages.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "Platform.h"

namespace standin {

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void ChangeSetting(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

std::string CurrentThreadId() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    return id.str();
}

void WriteToBrokenPipe() {
    int ends[2];
    // When no pipe can be made nothing is written, so no SIGPIPE comes.
    if (pipe(ends) != 0) return;
    // Closing the reading end first is what makes the write below meet a pipe with no reader.
    close(ends[0]);
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(ends[1], &byte, 1);  // EPIPE, if we live
    close(ends[1]);
}

std::size_t PageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void* AllocatePages(std::size_t bytes) {
    // mmap marks failure with MAP_FAILED, not null, hence the conversion to the null that
    // AllocatePages promises.
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

bool ForbidAccess(void* pages, std::size_t bytes) {
    return mprotect(pages, bytes, PROT_NONE) == 0;
}

void FreePages(void* pages, std::size_t bytes) {
    munmap(pages, bytes);
}

}  // namespace standin
