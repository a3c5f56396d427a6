#pragma once

#include <QObject>
#include <string>

class QSocketNotifier;

// One run at a time: two runs at once would upload the same receipts twice,
// at the same time. The guard is a listening Unix socket in the abstract
// namespace, named after the PosAPI library file in use: it holds across
// users and sessions on the machine, as the library's database does, needs
// no rights and no file, and the kernel lets it go the moment its run ends,
// however it ends. A second run connects to it, which asks the first to bring
// its window to the front.
class SingleRun final : public QObject {
    Q_OBJECT

public:
    // Takes the guard, or, when another run holds it, asks that run to raise
    // its window. Needs no application object.
    SingleRun();
    ~SingleRun() override;

    // False when another run holds the guard: this one must do nothing.
    bool IsOnlyRun() const { return onlyRun; }
    // Starts passing on the requests of later runs, in the event loop of the
    // calling thread. Once the application object exists.
    void WatchForLaterRuns();
    // The socket's name, without the abstract namespace's leading NUL.
    static std::string GuardName();

signals:
    void raiseRequested();

private:
    int listening = -1;
    bool onlyRun = true;
    QSocketNotifier* notifier = nullptr;
};
