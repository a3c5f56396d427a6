#include <cstdlib>
#include <sstream>
#include <thread>

#include "Platform.h"

namespace standin {

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void ChangeSetting(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

std::string CurrentThreadId() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    return id.str();
}

}  // namespace standin
