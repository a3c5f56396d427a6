#pragma once

#include <QObject>
#include <string>

class QSocketNotifier;

// The run guard (form/RunGuard.h) on Linux: a listening Unix socket in the
// abstract namespace, named after the guard. It holds across users and
// sessions on the machine, needs no rights and no file, and the kernel lets
// it go the moment its run ends, however it ends. A second run connects to
// it, which asks the first to bring its window to the front.
class SingleRun final : public QObject {
    Q_OBJECT

public:
    SingleRun() = default;
    ~SingleRun() override;

    // Takes the guard named `name`, or, when another run holds it, asks that
    // run to raise its window and returns false. Needs no application object.
    bool Take(const std::string& name);
    // Starts passing on the requests of later runs, in the event loop of the
    // calling thread. Once the application object exists.
    void WatchForLaterRuns();
    // The PosAPI library file that defines sendData, as the loader found it,
    // with its links resolved.
    static std::string LibraryPath();

signals:
    void raiseRequested();

private:
    int listening = -1;
    QSocketNotifier* notifier = nullptr;
};
