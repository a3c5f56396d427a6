#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A child process for the end-to-end tests: started with extra environment
// variables (and without those named in `unset`), its standard error in a
// file if one is named, waited for with a time limit, and killed with all it
// started if still running when the test lets go of it.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::vector<std::string>& unset = {}, const std::string& stderrPath = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit status once the process has ended by itself within `limit`;
    // -signal when a signal ended it; nothing when it is still running.
    std::optional<int> WaitFor(std::chrono::milliseconds limit);
    bool Running();
    pid_t Id() const { return pid; }

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
