#include "SessionEndLocks.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace {

// How long a bus has to answer; the run goes on meanwhile.
constexpr int kAnswerMs = 10000;

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
// What the portal's Inhibit holds: the end of the session (1, log-out), which
// desktops also take for their own shut-down and restart.
constexpr uint kPortalLogOut = 1;

}  // namespace

void SessionEndLocks::Take(const QString& who, const QString& why, const QString& window) {
    wanted = true;
    // Block, not delay: a delay lasts a few seconds at most (InhibitDelayMaxSec),
    // far less than an upload may take.
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    lock << QStringLiteral("shutdown") << who << why << QStringLiteral("block");
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected())
        system.callWithCallback(lock, this, SLOT(ShutdownLockTaken(QDBusMessage)), kAnswerMs);

    QDBusMessage hold = QDBusMessage::createMethodCall(
        kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    hold << window << kPortalLogOut << QVariantMap{{QStringLiteral("reason"), why}};
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        session.callWithCallback(hold, this, SLOT(LogOutHoldTaken(QDBusMessage)), kAnswerMs);
}

void SessionEndLocks::ShutdownLockTaken(const QDBusMessage& reply) {
    if (!wanted || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;  // the reply's descriptor closes with it
    shutdownLock = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
}

void SessionEndLocks::LogOutHoldTaken(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    logOutHold = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    if (!wanted) LetGo();  // answered after the job had ended
}

void SessionEndLocks::LetGo() {
    wanted = false;
    shutdownLock = QDBusUnixFileDescriptor();  // closing the descriptor ends the lock
    if (logOutHold.isEmpty()) return;
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        kPortal, logOutHold, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Close")));
    logOutHold.clear();
}
