#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "AccessibleTree.h"
#include "ActivityIndicator.h"
#include "BandPainting.h"
#include "ColourScheme.h"
#include "GdiObjects.h"
#include "Pictures.h"
#include "PoolTask.h"
#include "SessionEnd.h"
#include "Tooltips.h"
#include "WindowView.h"
#include "form/FormLayout.h"
#include "form/FormLife.h"
#include "form/Palette.h"
#include "form/TextFitting.h"
#include "form/ValueLabels.h"

template <class Window>
class FormControls;

// The program's one window, Form1: what the send cycle found, its progress and
// its outcome. Showing it places it at the bottom-right of the work area; its
// first activation runs one send cycle on the default thread pool (FormLife).
//
// The bands are drawn by the window itself; every control is a child window
// of it, placed where the shared layout says.
class TForm1 : public design::ValueLabels<HWND> {
public:
    // The window's class, by which a second start finds the running window.
    static constexpr wchar_t kClassName[] = L"TForm1";

    // Whether a high-contrast scheme is on; the system's answer but in tests.
    using HighContrastQuery = bool (*)();

    // Makes the window and its controls, hidden. Throws std::runtime_error
    // saying why when the system cannot.
    explicit TForm1(HighContrastQuery highContrast = &colours::HighContrastOn);
    // Destroys the window if it still exists, then waits for the job.
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window, which places it (FormShow) and, on its activation,
    // starts the send cycle (FormActivate).
    void Show();
    HWND Handle() const { return Form1; }
    // Handles the keyboard commands of the window; true when `message` was one.
    bool TranslateCommand(MSG& message);

    // True once the send cycle has closed the window after sending the receipts.
    bool CycleSucceeded() const { return life->CycleSucceeded(); }
    // What the send cycle's job writes to; it outlives the window.
    std::shared_ptr<app::UiThreadView> View() const { return life->View(); }
    const layout::FormLayout& Layout() const { return placed; }

    // A label's whole text (bounded for display), which its tooltip, the
    // clipboard and screen readers get, and the lines it shows of it, cut
    // where it does not fit.
    const std::u16string& FullText(HWND label) const;
    fitting::Lines ShownLines(HWND label) const;
    COLORREF StatusColour() const;
    const colours::Palette& Palette() const { return palette; }
    // The labels' tooltips: made when the mouse first comes over the window.
    HWND Tooltip() const { return tooltips.Handle(); }
    // True while the job runs: an ending session waits for it.
    bool JobRunning() const { return LTask && !jobEnded; }

    HWND Form1 = nullptr;
    // Information band
    std::array<HWND, design::kItems.size()> captions{};  // in the order of design::kItems
    // cxLabel1 to cxLabel9 (ValueLabels)
    // Picture band
    HWND Image2 = nullptr;
    std::unique_ptr<ActivityIndicator> ActivityIndicator1;
    HWND Image4 = nullptr;
    // Status band
    HWND lblStatus = nullptr;
    HWND btnClose = nullptr;

    // The job of the send cycle; empty until the first activation.
    std::unique_ptr<PoolTask> LTask;

private:
    friend class FormControls<TForm1>;

    // Handlers
    void FormShow();
    void FormActivate();
    void btnCloseClick();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FormSetFocus();
    void FormCommand(WORD command, WORD notification);
    void FormNotify(const NMHDR& header);
    LRESULT FormGetObject(WPARAM wParam, LPARAM lParam);
    void FormPaint();
    void FormDrawItem(const DRAWITEMSTRUCT& item) const;
    HBRUSH FormCaptionColours(HDC dc) const;
    BOOL FormQueryEndSession() const;
    void FormEndSession();
    void FormDestroy();

    void CreateFonts();
    void TakeColours();
    void ColoursChanged();
    void CreateControls();
    HWND CreateChild(const wchar_t* windowClass, const std::u16string& text, DWORD style,
                     const layout::Rect& place, int id, HFONT font);
    void CreateTooltips();

    // Called by the cycle's operations (FormControls), on the UI thread.
    void SetLabelText(HWND label, const std::u16string& text);
    void ShowCloseButton(bool shown);
    void StartJob(std::function<void()> job);
    void JobEnded();
    void Close();

    int LabelIndex(HWND label) const;  // 0..8 the value labels, 9 the status; -1 otherwise

    gdi::Font baseFont, valueFont, registerNumberFont, statusFont;
    HighContrastQuery highContrast;
    colours::Palette palette;
    PaletteBrushes brushes;
    Picture logo, emblem;
    LabelTooltips tooltips;
    HACCEL commands = nullptr;
    layout::FormLayout placed;
    std::shared_ptr<const msaa::ControlTree> accessibleTree;      // made with the controls
    std::array<std::u16string, design::kItems.size() + 1> texts;  // as LabelIndex numbers them

    std::unique_ptr<FormControls<TForm1>> controls;
    std::unique_ptr<app::FormLife> life;
    SessionEndHold sessionEnd;  // while the job runs
    bool jobEnded = false;
    bool closing = false;  // closed, hidden until the job ends
};
