#include "StandInControl.h"

#include <atomic>
#include <fstream>
#include <random>

#include "Platform.h"

namespace testing_standin {
namespace {

std::filesystem::path NewDirectory() {
    // Tests of several processes may run at once.
    static const unsigned process = std::random_device{}();
    static std::atomic<int> counter{0};
    auto directory =
        std::filesystem::temp_directory_path() /
        ("posapi-standin-" + std::to_string(process) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(directory);
    return directory;
}

std::string Utf8(const std::filesystem::path& path) {
    // The UTF-8 bytes are copied into a plain std::string, so a non-ASCII temporary path reaches
    // the library as UTF-8 whatever the platform's narrow encoding is.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

void PointTheLibraryAt(const std::string& scenario, const std::filesystem::path& log) {
    standin::ChangeSetting("POSAPI_STANDIN", scenario);
    standin::ChangeSetting("POSAPI_STANDIN_LOG", Utf8(log));
}

}  // namespace

StandInControl::StandInControl(const std::string& scenario) : directory_(NewDirectory()) {
    PointTheLibraryAt(scenario, directory_ / "calls.log");
}

StandInControl StandInControl::WithFile(const std::string& json) {
    StandInControl control;
    control.directory_ = NewDirectory();
    const auto file = control.directory_ / "scenario.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library is pointed at it.
    std::ofstream(file) << json;
    PointTheLibraryAt(Utf8(file), control.directory_ / "calls.log");
    return control;
}

StandInControl::StandInControl(StandInControl&& other) noexcept
    : directory_(std::move(other.directory_)) {
    // Cleared so that the moved-from destructor neither resets the settings nor deletes the
    // directory the new owner still uses.
    other.directory_.clear();
}

StandInControl::~StandInControl() {
    if (directory_.empty()) return;
    PointTheLibraryAt("", "");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<LoggedCall> StandInControl::Calls() const {
    return ReadCallLog(directory_ / "calls.log");
}

std::vector<std::string> StandInControl::CalledFunctions() const {
    std::vector<std::string> functions;
    for (const auto& call : Calls()) functions.push_back(call.function);
    return functions;
}

std::string ThisThreadId() {
    return standin::CurrentThreadId();
}

}  // namespace testing_standin
