#include "CloseSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; set once, before the handlers are installed.
int readEnd = -1;
int writeEnd = -1;

extern "C" void OnCloseSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &number, 1);
    errno = saved;
}

sigset_t CloseSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCloseSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

void CloseSignals::Install() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    int ends[2];
    if (readEnd >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd = ends[0];
    writeEnd = ends[1];
    struct sigaction request {};
    request.sa_handler = OnCloseSignal;
    request.sa_flags = SA_RESTART;
    sigemptyset(&request.sa_mask);
    for (int signal : kCloseSignals) sigaction(signal, &request, nullptr);
}

void CloseSignals::KeepOffThisThread() {
    const sigset_t set = CloseSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CloseSignals::CloseSignals(QObject* parent) : QObject(parent) {
    if (readEnd < 0) return;
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        if (TakePending()) emit closeRequested();
    });
}

bool CloseSignals::TakePending() {
    if (readEnd < 0) return false;
    bool taken = false;
    unsigned char numbers[64];
    while (read(readEnd, numbers, sizeof numbers) > 0) taken = true;
    return taken;
}
