#pragma once

namespace standin {

// What a log line records of a call.
enum class CallEvent {
    Start,   // the call came in
    Return,  // it returned to its caller normally, with a reply or a null pointer
};

// When POSAPI_STANDIN_LOG names a file, appends one line to it:
// "<function> <start|return> <thread id> <microseconds since the epoch>", the
// thread id as CurrentThreadId gives it. A call that throws, faults, aborts or
// never returns leaves its start line alone, so a cut call shows. Tests read
// it to see which functions ran, in which order, on which thread, and whether
// they returned.
void LogCall(const char* function, CallEvent event);

}  // namespace standin
