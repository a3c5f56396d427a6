#include "Main.h"

#include <QApplication>
#include <QThreadPool>
#include <cstdio>
#include <memory>

#include "CloseSignals.h"
#include "DisplayConnection.h"
#include "PlatformChoice.h"
#include "QuietMessages.h"
#include "SessionEndLocks.h"
#include "SingleRun.h"
#include "WaitingExit.h"
#include "form/ProgramRun.h"
#include "form/RunRecordWriter.h"

namespace {

// One run on Linux, with Qt: the run guard a socket, the window a QWidget,
// close requests from the window manager and from signals alike.
class QtRun final : public app::RunShell {
public:
    QtRun(int& argc, char** argv) : argc(argc), argv(argv) {}

    std::string LibraryPath() override { return SingleRun::LibraryPath(); }
    bool TakeGuard(const std::string& guard) override { return run.Take(guard); }

    std::shared_ptr<app::UiThreadView> MakeWindow() override {
        quiet_messages::Install();
        PreferX11WhereOffered();
        application = std::make_unique<QApplication>(argc, argv);
        // Qt warns of a broken display connection right before it calls exit().
        quiet_messages::Started([] {
            if (DisplayConnectionBroken()) waiting_exit::EndNow();
        });
        Form1 = std::make_unique<TForm1>();
        sessionEnd = std::make_unique<SessionEndLocks>();
        Form1->HoldSessionEndWith(*sessionEnd);
        closeSignals = std::make_unique<CloseSignals>();
        QObject::connect(closeSignals.get(), &CloseSignals::closeRequested, Form1.get(),
                         &QWidget::close);
        QObject::connect(&run, &SingleRun::raiseRequested, Form1.get(), &TForm1::BringToFront);
        run.WatchForLaterRuns();
        return Form1->View();
    }

    bool CloseAskedBeforeShow() override { return closeSignals->TakePending(); }
    void WriteError(const std::string& line) override { std::fputs(line.c_str(), stderr); }

    void Show() override {
        waiting_exit::Arm(Form1->View());
        Form1->show();
    }

    void RunEventLoop() override {
        QApplication::exec();
        waiting_exit::Disarm();
    }

    void EndWindowAndWaitForJob() override {
        Form1.reset();
        QThreadPool::globalInstance()->waitForDone();
        // A window closed during the upload never heard that the job ended.
        sessionEnd->LetGo();
    }

    void Log(const run_record::Record& record) override { run_record::Write(record); }

private:
    int& argc;
    char** argv;
    SingleRun run;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<SessionEndLocks> sessionEnd;  // outlives the window, not the application
    std::unique_ptr<CloseSignals> closeSignals;
};

}  // namespace

// Runs one send cycle in its window and ends when the window closes, with the
// exit status of what happened to the receipts (form/ExitStatus.h); a close
// by the window manager, a signal or a lost display changes what the user
// saw, not that.
int main(int argc, char* argv[]) {
    CloseSignals::Install();
    QtRun run(argc, argv);
    return app::RunProgram(run);
}
