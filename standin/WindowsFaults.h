#pragma once

#include <exception>

// What a library on Windows does that a library elsewhere cannot: raise an
// exception of the system's kind, and handle a fault with a handler of its own.
namespace standin {

// Raises `code` with RaiseException and lets it escape the library, as a
// library written in another language reports a failure.
[[noreturn]] void RaiseCode(unsigned long code);

// Reads address 0 inside a frame whose own exception handler takes the
// access violation, as a library that probes memory does, and returns.
void FaultAndRecover();

// An exception as a Delphi library raises it: code 0x0EEDFADE, and in
// ExceptionInformation[1] the exception object, whose first field after the
// class pointer is its message, a UnicodeString. Prepare builds the object
// for the calling thread with `message` (UTF-8), or without a message when it
// is null, and Raise raises it; in two steps, so that nothing with a
// destructor need be alive in the raising frame, which is never returned to.
void PrepareDelphiException(const char* message);
[[noreturn]] void RaisePreparedDelphiException();

#if defined(__i386__)
// On 32-bit Windows each module built by GCC unwinds C++ exceptions with its
// own copy of the DWARF unwinder, which knows none of its caller's frames: a
// C++ exception that left the library would end the process. So there the
// exported functions turn one into a Delphi library's exception, raised once
// the C++ exception is gone.
template <class Call>
const char16_t* AtExportBoundary(Call call) {
    try {
        return call();
    } catch (const std::exception& e) {
        PrepareDelphiException(e.what());
    } catch (...) {
        PrepareDelphiException(nullptr);
    }
    RaisePreparedDelphiException();
}
#else
template <class Call>
const char16_t* AtExportBoundary(Call call) {
    return call();
}
#endif

}  // namespace standin
