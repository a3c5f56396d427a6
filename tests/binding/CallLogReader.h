#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the stand-in library's call log (POSAPI_STANDIN_LOG): one line per
// event, "<function> <start|return> <thread id> <microseconds since the epoch>".
namespace testing_standin {

struct LoggedCall {
    std::string function;
    std::string thread;     // as ThisThreadId() gives it
    long long started = 0;  // microseconds since the epoch
    // When it returned to its caller; nothing when it threw, faulted, aborted
    // or has not returned yet.
    std::optional<long long> returned;
};

// The calls in the order they started, each with its return where logged. A
// return belongs to the latest call of that function on that thread.
std::vector<LoggedCall> ParseCallLog(std::string_view log);

// The same from a file; no calls when it cannot be read.
std::vector<LoggedCall> ReadCallLog(const std::filesystem::path& path);

}  // namespace testing_standin
