#include "Main.h"

#include <QApplication>
#include <QThreadPool>
#include <memory>

// Runs one send cycle in its window and ends when the window closes. The exit
// status tells a scheduler how it went: 0 when the receipts were sent, 1 when
// the cycle failed or was cut short by a close.
int main(int argc, char* argv[]) {
    // The program prints nothing, not even the toolkit's notes about its setting.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    auto Form1 = std::make_unique<TForm1>();
    Form1->show();
    app.exec();

    const bool succeeded = Form1->CycleSucceeded();
    // Destroying the window releases a job that still waits for it; the job
    // then ends its library call (an upload is never cut off) before we exit.
    Form1.reset();
    QThreadPool::globalInstance()->waitForDone();
    return succeeded ? 0 : 1;
}
