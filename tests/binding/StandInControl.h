#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CallLogReader.h"

// Drives the stand-in PosAPI library from a test: chooses its scenario through
// POSAPI_STANDIN and reads back the calls it logged through POSAPI_STANDIN_LOG.
// Set it up before a cycle starts, never while one runs (the library reads the
// environment on every call).
namespace testing_standin {

class StandInControl {
public:
    // A built-in scenario by name, or "" to leave POSAPI_STANDIN unset.
    explicit StandInControl(const std::string& scenario);
    // A scenario file with this content.
    static StandInControl WithFile(const std::string& json);
    ~StandInControl();
    StandInControl(const StandInControl&) = delete;
    StandInControl& operator=(const StandInControl&) = delete;
    StandInControl(StandInControl&&) noexcept;

    // The calls the library logged, in the order they started.
    std::vector<LoggedCall> Calls() const;
    std::vector<std::string> CalledFunctions() const;

private:
    StandInControl() = default;
    std::filesystem::path directory_;
};

// The stand-in library's file name, as a fault message names the module (a
// regular expression).
#if defined(_WIN32)
inline constexpr char kLibraryModule[] = "PosAPI\\.dll";
#else
inline constexpr char kLibraryModule[] = "libPosAPI\\.so";
#endif

// The calling thread as the library logs it: the system's own thread id, which
// the program and the library share whatever their run-times.
std::string ThisThreadId();

}  // namespace testing_standin
