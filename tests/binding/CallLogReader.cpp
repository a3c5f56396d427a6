#include "CallLogReader.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_standin {

std::vector<LoggedCall> ParseCallLog(std::string_view log) {
    std::vector<LoggedCall> calls;
    std::istringstream lines{std::string(log)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string function, event, thread;
        long long microseconds = 0;
        if (!(fields >> function >> event >> thread >> microseconds)) continue;
        if (event == "start") {
            calls.push_back({function, thread, microseconds, std::nullopt});
            continue;
        }
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            if (call->function == function && call->thread == thread) {
                if (!call->returned) call->returned = microseconds;
                break;
            }
    }
    return calls;
}

std::vector<LoggedCall> ReadCallLog(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return ParseCallLog(text);
}

}  // namespace testing_standin
