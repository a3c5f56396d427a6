#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (the session ending, a service manager, Ctrl+C,
// a closed terminal) ask the program to close, as a close from the window
// manager does: the window goes at once, the library call in progress
// finishes, and the program ends with the status of the cycle's outcome (0
// when that upload sent the receipts, 1 when the cycle failed). A second signal changes
// nothing; only SIGKILL cuts an upload short. SIGPIPE is ignored, so that a
// library writing to a closed connection gets an error instead of ending the
// process.
//
// The handler only writes the signal's number to a pipe, which is safe in a
// signal handler; the UI thread's event loop reads it and emits closeRequested.
class CloseSignals final : public QObject {
    Q_OBJECT

public:
    // Installs the handlers. First thing in main, before any thread starts.
    static void Install();
    // Leaves the signals to the program's other threads. For the thread that
    // calls the library, and every thread the library starts from it: their
    // system calls are never interrupted by them.
    static void KeepOffThisThread();

    // Watches for the signals in the calling thread's event loop.
    explicit CloseSignals(QObject* parent = nullptr);
    // Takes the requests made so far, before the event loop runs; true if any.
    bool TakePending();

signals:
    void closeRequested();

private:
    QSocketNotifier* notifier = nullptr;
};
