#include "Main.h"

#include <QApplication>
#include <QThreadPool>
#include <memory>

#include "CloseSignals.h"
#include "DisplayConnection.h"
#include "PlatformChoice.h"
#include "QuietMessages.h"
#include "SingleRun.h"
#include "WaitingExit.h"
#include "form/ExitStatus.h"
#include "form/RunRecordWriter.h"
#include "form/UiThreadView.h"

// Runs one send cycle in its window and ends when the window closes. The exit
// status says what happened to the receipts (ExitStatus.h): 0 when they were
// sent and 1 when the cycle failed, whether or not the window was still open
// to say so (closed by the window manager, a signal, a lost display: the
// program still waits for the job); 1 also when no window could be opened; 2
// when another run was in progress.
int main(int argc, char* argv[]) {
    CloseSignals::Install();
    SingleRun run;
    if (!run.IsOnlyRun()) {  // it was asked to show itself
        run_record::Write(run_record::AlreadyRunning(run_record::SinceStart()));
        return exit_status::kAlreadyRunning;
    }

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
    if (closeSignals.TakePending()) return exit_status::kNotSent;

    waiting_exit::Arm(Form1->View());
    Form1->show();
    app.exec();
    waiting_exit::Disarm();

    // Destroying the window releases a job that still waits for it; the job
    // then ends its library call (an upload is never cut off) before we exit,
    // and its view, which outlives the window, holds what the job found.
    const auto view = Form1->View();
    Form1.reset();
    QThreadPool::globalInstance()->waitForDone();
    run_record::Write(run_record::AfterCycle(view->Facts()));
    return exit_status::AfterCycle(view->ReceiptsSent());
}
