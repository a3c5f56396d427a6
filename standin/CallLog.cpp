#include "CallLog.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace standin {

void LogCall(const char* function) {
    const char* path = std::getenv("POSAPI_STANDIN_LOG");
    if (!path || !*path) return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::ostringstream line;
    line << function << ' ' << std::this_thread::get_id() << ' ' << now.count() << '\n';
    std::ofstream(path, std::ios::app) << line.str();
}

}  // namespace standin
