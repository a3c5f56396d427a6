#include "Main.h"

#include <commctrl.h>
#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "SingleRun.h"
#include "form/ExitStatus.h"
#include "form/RunRecordWriter.h"
#include "form/StartFailure.h"
#include "form/UiThreadView.h"

namespace {

// The one line the program ever prints: why it could not start. A program
// with a window has no console; standard error reaches whoever started it
// with one (a console, a script, a scheduler's log).
void ReportStartFailure(const char* why) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    const std::string line = start_failure::Line(why);
    DWORD written = 0;
    WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void RunMessageLoop(TForm1& form) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.TranslateCommand(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

// Runs one send cycle in its window and ends when the window closes. The exit
// status says what happened to the receipts (ExitStatus.h): 0 when they were
// sent and 1 when the cycle failed, whether or not the window was still open
// to say so (WM_CLOSE, the session's end: the program still waits for the
// job); 1 also when the window could not be made; 2 when another run was in
// progress and this one did nothing.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const SingleRun run;
    if (run.AnotherRunInProgress()) {
        RaiseRunningWindow();
        run_record::Write(run_record::AlreadyRunning(run_record::SinceStart()));
        return exit_status::kAlreadyRunning;
    }

    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    std::unique_ptr<TForm1> Form1;
    try {
        Form1 = std::make_unique<TForm1>();
    } catch (const std::exception& failure) {
        ReportStartFailure(failure.what());
        return exit_status::kNotSent;
    }
    Form1->Show();
    RunMessageLoop(*Form1);

    // The window is gone; its job has ended its library calls (an upload is
    // never cut off) or is waited for here, without a time limit. Its view,
    // which outlives the window, holds what the job found.
    const auto view = Form1->View();
    Form1.reset();
    run_record::Write(run_record::AfterCycle(view->Facts()));
    return exit_status::AfterCycle(view->ReceiptsSent());
}
