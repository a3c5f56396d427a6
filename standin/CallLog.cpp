/*
 * Appends one line per logged call to the file POSAPI_STANDIN_LOG names, reading that setting anew
 * each time, so a test can turn logging on or off between calls; unset writes nothing.
 */
#include "CallLog.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "Platform.h"

namespace standin {

void LogCall(const char* function, CallEvent event) {
    const std::string path = Setting("POSAPI_STANDIN_LOG");
    if (path.empty()) return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::ostringstream line;
    line << function << (event == CallEvent::Start ? " start " : " return ") << CurrentThreadId()
         << ' ' << now.count() << '\n';
    // The stream is a temporary, closed at the end of this line, so each line reaches the file
    // before a call that crashes later.
    std::ofstream(PathFromUtf8(path), std::ios::app) << line.str();
}

}  // namespace standin
