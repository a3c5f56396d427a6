#include "WaitingExit.h"

#include <QThreadPool>
#include <cstdlib>
#include <thread>

#include "form/ProgramRun.h"
#include "form/RunRecordWriter.h"
#include "form/UiThreadView.h"

namespace waiting_exit {
namespace {

// Made before main runs, so destroyed after the exit handler has run.
std::shared_ptr<app::UiThreadView> armedView;
std::thread::id uiThread;

}  // namespace

void EndNow() {
    // Not when the library itself calls exit() on the job's thread: the job
    // would wait for itself.
    if (!armedView || std::this_thread::get_id() != uiThread) return;
    armedView->Detach();
    QThreadPool::globalInstance()->waitForDone();
    run_record::Write(run_record::AfterCycle(armedView->Facts()));
    std::_Exit(app::ExitStatusOf(*armedView));
}

void Arm(std::shared_ptr<app::UiThreadView> view) {
    static const bool registered = [] {
        // Made first, the pool outlives the handler registered after it.
        QThreadPool::globalInstance();
        return std::atexit(EndNow) == 0;
    }();
    (void)registered;
    uiThread = std::this_thread::get_id();
    armedView = std::move(view);
}

void Disarm() {
    armedView.reset();
}

}  // namespace waiting_exit
