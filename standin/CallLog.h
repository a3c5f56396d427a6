#pragma once

namespace standin {

// When POSAPI_STANDIN_LOG names a file, appends one line to it:
// "<function> <thread id> <microseconds since the epoch>", the thread id as
// CurrentThreadId gives it. Tests read it to see which functions ran, in which
// order and on which thread.
void LogCall(const char* function);

}  // namespace standin
