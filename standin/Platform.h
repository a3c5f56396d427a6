#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What the stand-in asks of the system it runs on.
namespace standin {

// The value of an environment variable (UTF-8), or "" when it is unset. On
// Windows it comes from the process's own environment block, not from a C
// run-time's copy: the program and this library may each have a run-time.
std::string Setting(const char* name);

// Sets an environment variable of the process where Setting reads it, or
// removes it when `value` is empty. For the tests that drive the stand-in.
void ChangeSetting(const char* name, const std::string& value);

// The calling thread's id as the system numbers threads, so that the program
// and the library, whatever their run-times, name a thread alike.
std::string CurrentThreadId();

// Writes to a pipe whose reading end is closed, as a library writing to a
// dropped connection does: POSIX systems raise SIGPIPE on the calling thread
// (which ends the process unless it is ignored or handled); Windows has no such
// signal, and the write fails.
void WriteToBrokenPipe();

// Whole pages of memory of the library's own: the system's page size, fresh
// readable and writable pages (null when refused), pages made unreadable, and
// their release.
std::size_t PageSize();
void* AllocatePages(std::size_t bytes);
bool ForbidAccess(void* pages, std::size_t bytes);
void FreePages(void* pages, std::size_t bytes);

// A file name given in UTF-8, which Windows' narrow file names are not.
inline std::filesystem::path PathFromUtf8(const std::string& name) {
    return std::u8string(name.begin(), name.end());
}

}  // namespace standin
