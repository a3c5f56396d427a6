#include "StandInControl.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_standin {
namespace {

std::filesystem::path NewDirectory() {
    static std::atomic<int> counter{0};
    auto directory =
        std::filesystem::temp_directory_path() /
        ("posapi-standin-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(directory);
    return directory;
}

}  // namespace

StandInControl::StandInControl(const std::string& scenario) : directory_(NewDirectory()) {
    if (scenario.empty())
        unsetenv("POSAPI_STANDIN");
    else
        setenv("POSAPI_STANDIN", scenario.c_str(), 1);
    setenv("POSAPI_STANDIN_LOG", (directory_ / "calls.log").c_str(), 1);
}

StandInControl StandInControl::WithFile(const std::string& json) {
    StandInControl control;
    control.directory_ = NewDirectory();
    const auto file = control.directory_ / "scenario.json";
    std::ofstream(file) << json;
    setenv("POSAPI_STANDIN", file.c_str(), 1);
    setenv("POSAPI_STANDIN_LOG", (control.directory_ / "calls.log").c_str(), 1);
    return control;
}

StandInControl::StandInControl(StandInControl&& other) noexcept
    : directory_(std::move(other.directory_)) {
    other.directory_.clear();
}

StandInControl::~StandInControl() {
    if (directory_.empty()) return;
    unsetenv("POSAPI_STANDIN");
    unsetenv("POSAPI_STANDIN_LOG");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<LoggedCall> StandInControl::Calls() const {
    std::vector<LoggedCall> calls;
    std::ifstream log(directory_ / "calls.log");
    for (std::string line; std::getline(log, line);) {
        std::istringstream fields(line);
        LoggedCall call;
        fields >> call.function >> call.thread;
        calls.push_back(call);
    }
    return calls;
}

std::vector<std::string> StandInControl::CalledFunctions() const {
    std::vector<std::string> functions;
    for (const auto& call : Calls()) functions.push_back(call.function);
    return functions;
}

std::string ThisThreadId() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    return id.str();
}

}  // namespace testing_standin
