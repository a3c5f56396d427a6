#include "QuietMessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "form/ExitStatus.h"
#include "form/StartFailure.h"

namespace quiet_messages {
namespace {

bool starting = true;
void (*afterStart)() = nullptr;
// Qt's first note while it starts, which names the cause; its fatal message
// only says that no platform could be started.
QString firstNote;

void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!starting) {
        if (afterStart) afterStart();
        return;
    }
    if (type != QtFatalMsg) {
        if (firstNote.isEmpty() && type != QtDebugMsg) firstNote = message;
        return;
    }
    QString reason = (firstNote.isEmpty() ? message : firstNote).section(QLatin1Char('\n'), 0, 0);
    if (reason.contains(QLatin1String("display")) && qEnvironmentVariableIsEmpty("DISPLAY"))
        reason = reason.trimmed() + QLatin1String(" (DISPLAY is not set)");
    std::fputs(start_failure::Line(reason.toLocal8Bit().toStdString()).c_str(), stderr);
    std::_Exit(exit_status::kNotSent);
}

}  // namespace

void Install() {
    qInstallMessageHandler(Handle);
}

void Started(void (*noted)()) {
    afterStart = noted;
    starting = false;
    firstNote.clear();
}

}  // namespace quiet_messages
