#include "SingleRun.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

sockaddr_un AddressOf(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract: the name begins with a NUL and is no file.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

}  // namespace

std::string SingleRun::LibraryPath() {
    void* function = dlsym(RTLD_DEFAULT, "sendData");
    Dl_info info{};
    if (!function || dladdr(function, &info) == 0 || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
}

bool SingleRun::Take(const std::string& name) {
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(name, length);
    listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0) return true;  // no guard to be had: the run goes on unguarded
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        listen(listening, 8);
        return true;
    }
    const bool held = errno == EADDRINUSE;
    close(listening);
    listening = -1;
    if (!held) return true;

    // Connecting is the request; the other run needs nothing else.
    const int request = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (request >= 0) {
        ::connect(request, reinterpret_cast<const sockaddr*>(&address), length);
        close(request);
    }
    return false;
}

SingleRun::~SingleRun() {
    if (listening >= 0) close(listening);
}

void SingleRun::WatchForLaterRuns() {
    if (listening < 0 || notifier) return;
    notifier = new QSocketNotifier(listening, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        bool asked = false;
        for (int later; (later = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            close(later);
            asked = true;
        }
        if (asked) emit raiseRequested();
    });
}
