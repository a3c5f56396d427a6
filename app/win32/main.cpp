#include "Main.h"

#include <commctrl.h>
#include <windows.h>

#include <memory>
#include <string>

#include "SingleRun.h"
#include "form/ProgramRun.h"
#include "form/RunRecordWriter.h"

namespace {

// One run on Windows: the run guard a global mutex, the window TForm1 with
// its message loop.
class WindowsRun final : public app::RunShell {
public:
    std::string LibraryPath() override { return SingleRun::LibraryPath(); }

    bool TakeGuard(const std::string& name) override {
        guard = name;
        return run.Take(name);
    }

    std::shared_ptr<app::UiThreadView> MakeWindow() override {
        const INITCOMMONCONTROLSEX controls = {sizeof controls,
                                               ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        Form1 = std::make_unique<TForm1>();
        MarkAsRunningWindow(Form1->Handle(), guard);
        return Form1->View();
    }

    // The system asks the window itself to close (WM_CLOSE, the session's end).
    bool CloseAskedBeforeShow() override { return false; }

    // A program with a window has no console; standard error reaches whoever
    // started it with one (a console, a script, a scheduler's log).
    void WriteError(const std::string& line) override {
        HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

    void Show() override { Form1->Show(); }

    void RunEventLoop() override {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (Form1->TranslateCommand(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The window's destructor waits for the job, without a time limit.
    void EndWindowAndWaitForJob() override { Form1.reset(); }
    void Log(const run_record::Record& record) override { run_record::Write(record); }

private:
    SingleRun run;
    std::string guard;
    std::unique_ptr<TForm1> Form1;
};

}  // namespace

// Runs one send cycle in its window and ends when the window closes, with the
// exit status of what happened to the receipts (form/ExitStatus.h); a close
// by WM_CLOSE or the session's end changes what the user saw, not that.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    WindowsRun run;
    return app::RunProgram(run);
}
