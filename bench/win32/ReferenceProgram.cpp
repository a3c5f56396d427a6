// The yardstick for a whole run of the Windows program: about the least a
// Windows-API program can do and still do what ours does. One fixed 612 × 233
// tool window with twenty labels and a button; a job on the default thread
// pool hands fifteen label updates to the UI thread through the same
// hand-over as the program's (posted wake-ups, a final step waited for), and
// that step closes the window, which ends the program once the job returned.
// commctrl.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <memory>
#include <string>
#include <vector>

#include "WindowView.h"
#include "form/UiThreadView.h"

namespace {

constexpr UINT kDeliverMessage = WM_APP + 1;
constexpr int kLabels = 20;
constexpr int kUpdates = 15;

struct Reference final : cycle::WindowOperations {
    HWND window = nullptr;
    std::vector<HWND> labels;

    void SetStatusText(const std::u16string& text) override {
        SetWindowTextW(labels.back(), reinterpret_cast<const wchar_t*>(text.c_str()));
    }
    void TurnStatusRed() override {}
    void SetValueLabel(cycle::ValueLabel label, const std::u16string& text) override {
        SetWindowTextW(labels[static_cast<int>(label)],
                       reinterpret_cast<const wchar_t*>(text.c_str()));
    }
    void ShowCloseButton() override {}
    void StopIndicator() override {}
    void MarkTaskCancelled() override {}
    void CloseWindow() override { DestroyWindow(window); }
};

std::shared_ptr<app::UiThreadView> view;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kDeliverMessage:
            view->DeliverNext();
            return 0;
        case WM_DESTROY:
            view->Detach();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CALLBACK Job(PTP_CALLBACK_INSTANCE, void*, PTP_WORK) {
    for (int i = 0; i < kUpdates; ++i)
        view->SetValueLabel(static_cast<cycle::ValueLabel>(1 + i % 9), u"5012345");
    view->SetStatusText(u"Гүйлгээг амжилттай илгээж дууслаа.");
    view->RunOnUiThread([] { view->CloseWindow(); });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Reference";
    RegisterClassExW(&windowClass);

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION;
    constexpr DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    RECT outer = {0, 0, 612, 233};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    Reference operations;
    operations.window = CreateWindowExW(
        exStyle, L"Reference", L"Reference", style, CW_USEDEFAULT, CW_USEDEFAULT,
        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    for (int i = 0; i < kLabels; ++i)
        operations.labels.push_back(CreateWindowExW(
            0, WC_STATICW, L"Label", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 6 + (i % 2) * 300,
            10 + (i / 2) * 20, 290, 14, operations.window, nullptr, instance, nullptr));
    CreateWindowExW(0, WC_BUTTONW, L"Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 534, 196, 75,
                    30, operations.window, nullptr, instance, nullptr);
    HWND window = operations.window;
    view = std::make_shared<app::UiThreadView>(
        operations, [window] { PostMessageW(window, kDeliverMessage, 0, 0); });
    ShowWindow(operations.window, SW_SHOWNORMAL);
    UpdateWindow(operations.window);
    PTP_WORK job = CreateThreadpoolWork(Job, nullptr, nullptr);
    SubmitThreadpoolWork(job);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // As the program does: the job is waited for before the exit.
    WaitForThreadpoolWorkCallbacks(job, FALSE);
    CloseThreadpoolWork(job);
    return 0;
}
