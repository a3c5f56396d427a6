#include "Main.h"

#include <QApplication>
#include <QThreadPool>
#include <memory>

#include "CloseSignals.h"
#include "DisplayConnection.h"
#include "ExitStatus.h"
#include "PlatformChoice.h"
#include "QuietMessages.h"
#include "SingleRun.h"
#include "WaitingExit.h"

// Runs one send cycle in its window and ends when the window closes. The exit
// status tells a scheduler how it went (ExitStatus.h): 0 when the receipts
// were sent; 1 when the cycle failed, the window was closed before the cycle
// ended, or no window could be opened; 2 when another run was in progress.
int main(int argc, char* argv[]) {
    CloseSignals::Install();
    SingleRun run;
    if (!run.IsOnlyRun()) return exit_status::kAlreadyRunning;  // it was asked to show itself

    quiet_messages::Install();
    PreferX11WhereOffered();
    QApplication app(argc, argv);
    // Qt warns of a broken display connection right before it calls exit().
    quiet_messages::Started([] {
        if (DisplayConnectionBroken()) waiting_exit::EndNow();
    });

    auto Form1 = std::make_unique<TForm1>();
    CloseSignals closeSignals;
    QObject::connect(&closeSignals, &CloseSignals::closeRequested, Form1.get(), &QWidget::close);
    QObject::connect(&run, &SingleRun::raiseRequested, Form1.get(), &TForm1::BringToFront);
    run.WatchForLaterRuns();
    // Asked to close before the window came up: nothing has started.
    if (closeSignals.TakePending()) return exit_status::kFailedOrClosed;

    waiting_exit::Arm(Form1->View());
    Form1->show();
    app.exec();
    waiting_exit::Disarm();

    const bool succeeded = Form1->CycleSucceeded();
    // Destroying the window releases a job that still waits for it; the job
    // then ends its library call (an upload is never cut off) before we exit.
    Form1.reset();
    QThreadPool::globalInstance()->waitForDone();
    return succeeded ? exit_status::kSent : exit_status::kFailedOrClosed;
}
