#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class QDBusMessage;

// The holds on an ending session and a shutdown that a Linux desktop offers,
// over D-Bus: logind's inhibitor lock on shutdown in block mode, on the system
// bus, held while the descriptor it hands out is open; and the desktop
// portal's Inhibit on log-out, on the session bus, held until its request is
// closed. Each is asked for without waiting for the answer, which comes back
// through the event loop: a bus or a service that is missing, refuses or never
// answers costs the run nothing. UI thread only.
class SessionEndLocks final : public QObject {
    Q_OBJECT

public:
    SessionEndLocks() = default;
    ~SessionEndLocks() override { LetGo(); }

    // `who` and `why` as the system lists the hold; `window` the portal's
    // identifier of the window it is for ("x11:<id>"), or empty.
    void Take(const QString& who, const QString& why, const QString& window);
    // Lets go of both holds, and of whatever answer to Take comes later.
    void LetGo();

private slots:
    void ShutdownLockTaken(const QDBusMessage& reply);
    void LogOutHoldTaken(const QDBusMessage& reply);

private:
    bool wanted = false;
    QDBusUnixFileDescriptor shutdownLock;  // the lock lasts while this is open
    QString logOutHold;                    // the portal's request while it holds
};
