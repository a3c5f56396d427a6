#include "Main.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "AccessibleRoles.h"
#include "AccessibleTree.h"
#include "Clipboard.h"
#include "ColourScheme.h"
#include "GdiText.h"
#include "LabelDrawing.h"
#include "Resources.h"
#include "WindowClass.h"
#include "WindowKeyCommands.h"
#include "form/AccessibleControls.h"
#include "form/FormControls.h"
#include "form/FormDesign.h"
#include "form/ScreenPlacement.h"
#include "form/ToolTips.h"
#include "form/UiThreadView.h"
#include "form/WindowKeys.h"

extern template class FormControls<TForm1>;

namespace {

// Posted to the window: deliver the next update of the send cycle.
constexpr UINT kDeliverMessage = WM_APP + 1;
// Posted once after the show: start the cycle if no activation has.
constexpr UINT kStartCycleMessage = WM_APP + 2;
// Posted by the job as its last act: the library's calls have all returned.
constexpr UINT kJobEndedMessage = WM_APP + 3;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;  // no system menu
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

enum ControlId {
    kValueId = 100,  // + the value label's number
    kStatusId = 120,
    kCloseButtonId = 121,
    kLogoId = 122,
    kEmblemId = 123,
    kCaptionId = 130,  // + the item's index
};

constexpr int kValueLabelCount = static_cast<int>(design::kItems.size());

RECT ToRECT(const layout::Rect& rect) {
    return {rect.left, rect.top, rect.Right(), rect.Bottom()};
}

RECT ClientRectOf(HWND control) {
    RECT box{};
    GetClientRect(control, &box);
    return box;
}

}  // namespace

TForm1::TForm1(HighContrastQuery highContrast) : highContrast(highContrast) {
    static const ATOM registered = RegisterWindowClass(kClassName, &TForm1::WindowProc, true);
    if (!registered) throw std::runtime_error("The system could not register the window's class");
    // The design fixes the client area; the frame is the system's.
    RECT outer = {0, 0, design::kClientSize.width, design::kClientSize.height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    CreateWindowExW(kExStyle, kClassName, gdi::Wide(design::kCaption), kStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                    nullptr, GetModuleHandleW(nullptr), this);
    if (!Form1) throw std::runtime_error("The system could not make the window");

    controls = std::make_unique<FormControls<TForm1>>(*this);
    HWND window = Form1;
    life = std::make_unique<app::FormLife>(
        *controls, [window] { PostMessageW(window, kDeliverMessage, 0, 0); });
    try {
        CreateFonts();
        TakeColours();
        CreateControls();
    } catch (...) {
        DestroyWindow(Form1);
        throw;
    }
    commands = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
}

TForm1::~TForm1() {
    // Releases a job that still waits for this window, before waiting for it.
    life->Closing();
    if (IsWindow(Form1)) DestroyWindow(Form1);
    LTask.reset();
}

void TForm1::CreateFonts() {
    baseFont = gdi::MakeFont(design::kBaseFont);
    valueFont = gdi::MakeFont(design::kValueFont);
    registerNumberFont = gdi::MakeFont(design::kRegisterNumberFont);
    statusFont = gdi::MakeFont(design::kStatusFont);
}

void TForm1::TakeColours() {
    const colours::Palette taken = colours::Of(highContrast(), colours::SystemScheme());
    brushes = PaletteBrushes(taken);
    palette = taken;
    if (ActivityIndicator1) ActivityIndicator1->SetColours(palette.panel, palette.dots);
}

void TForm1::ColoursChanged() {
    try {
        TakeColours();
    } catch (const std::runtime_error&) {
        return;  // the colours made before stay
    }
    RedrawWindow(Form1, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND TForm1::CreateChild(const wchar_t* windowClass, const std::u16string& text, DWORD style,
                         const layout::Rect& place, int id, HFONT font) {
    HWND child = CreateWindowExW(0, windowClass, gdi::Wide(text).data(), WS_CHILD | style,
                                 place.left, place.top, place.width, place.height, Form1,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (!child) throw std::runtime_error("The system could not make the window's controls");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void TForm1::CreateControls() {
    {
        gdi::MeasuringContext measuring(baseFont.get());
        placed = layout::LayOut(gdi::MeasureIn(measuring.Get()));
    }

    // Texts from outside are plain: no '&' is taken for a mnemonic, and the
    // labels draw them themselves, cut to fit (SS_NOTIFY lets tooltips see the mouse).
    constexpr DWORD kLabel = WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX | SS_NOTIFY;
    // What a screen reader meets: each control with the table's role, in the
    // table's tree beside the bands that the window draws itself.
    auto tree = std::make_shared<msaa::ControlTree>();
    tree->window = Form1;
    tree->placed = placed;
    const auto expose = [&tree](HWND control, const char* name) {
        msaa::GiveTableRole(control, name);
        tree->controls.emplace_back(name, control);
    };
    // Each caption comes right before its value, in the order of the
    // children that a screen reader follows.
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        captions[i] = CreateChild(
            WC_STATICW, item.caption, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX,
            placed.captions[i], kCaptionId + static_cast<int>(i), baseFont.get());
        const HFONT font =
            design::ValueFont(item.value).bold ? registerNumberFont.get() : valueFont.get();
        HWND value = CreateChild(WC_STATICW, u"", kLabel, placed.values[i],
                                 kValueId + static_cast<int>(item.value), font);
        ValueLabelSlot(item.value) = value;
        expose(captions[i], item.captionName);
        expose(value, item.valueName);
    }

    // The pictures come at the size they are shown. Their text, which they do
    // not draw, is what a screen reader names them by.
    logo = Picture(IDR_LOGO);
    emblem = Picture(IDR_EMBLEM);
    const auto readAs = [](const char* name) {
        return std::u16string(design::AccessibleControlNamed(name)->accessibleName);
    };
    Image2 = CreateChild(WC_STATICW, readAs(design::kLogoName), WS_VISIBLE | SS_OWNERDRAW,
                         placed.logo, kLogoId, baseFont.get());
    ActivityIndicator1 = std::make_unique<ActivityIndicator>(Form1, ToRECT(placed.indicator));
    ActivityIndicator1->SetColours(palette.panel, palette.dots);
    Image4 = CreateChild(WC_STATICW, readAs(design::kEmblemName), WS_VISIBLE | SS_OWNERDRAW,
                         placed.emblem, kEmblemId, baseFont.get());

    lblStatus = CreateChild(WC_STATICW, u"", kLabel, placed.status, kStatusId, statusFont.get());
    SetLabelText(lblStatus, design::kWaitingText);
    btnClose = CreateChild(WC_BUTTONW, design::kCloseCaption, WS_TABSTOP | BS_PUSHBUTTON,
                           placed.closeButton, kCloseButtonId, baseFont.get());
    expose(Image2, design::kLogoName);
    tree->controls.emplace_back(design::kIndicatorName, ActivityIndicator1->Handle());
    expose(Image4, design::kEmblemName);
    expose(lblStatus, design::kStatusName);
    expose(btnClose, design::kCloseButtonName);
    accessibleTree = std::move(tree);
}

void TForm1::CreateTooltips() {
    std::vector<HWND> labels;
    for (int i = 1; i <= kValueLabelCount; ++i)
        labels.push_back(ValueLabel(static_cast<cycle::ValueLabel>(i)));
    labels.push_back(lblStatus);
    tooltips.Create(Form1, labels);
}

int TForm1::LabelIndex(HWND label) const {
    if (!label) return -1;
    if (label == lblStatus) return kValueLabelCount;
    for (int i = 0; i < kValueLabelCount; ++i)
        if (ValueLabel(static_cast<cycle::ValueLabel>(i + 1)) == label) return i;
    return -1;
}

const std::u16string& TForm1::FullText(HWND label) const {
    static const std::u16string none;
    const int index = LabelIndex(label);
    return index >= 0 ? texts[index] : none;
}

fitting::Lines TForm1::ShownLines(HWND label) const {
    const std::u16string& text = FullText(label);
    if (label == lblStatus)
        return label_drawing::StatusLines(text, ClientRectOf(label), gdi::FontOf(label));
    return label_drawing::ValueLines(text, ClientRectOf(label), gdi::FontOf(label));
}

void TForm1::SetLabelText(HWND label, const std::u16string& text) {
    const int index = LabelIndex(label);
    if (index < 0) return;
    texts[index] = text;  // bounded already on its way from the job (UiThreadView)
    // The label's own text, for assistive tools; what it draws is cut to fit.
    SetWindowTextW(label, gdi::Wide(texts[index]).data());
    InvalidateRect(label, nullptr, FALSE);
}

COLORREF TForm1::StatusColour() const {
    return colours::Ref(colours::StatusColour(palette, life->StatusRed()));
}

void TForm1::ShowCloseButton(bool shown) {
    const layout::Rect status = placed.Status(shown);
    SetWindowPos(lblStatus, nullptr, status.left, status.top, status.width, status.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(btnClose, shown ? SW_SHOW : SW_HIDE);
    InvalidateRect(lblStatus, nullptr, FALSE);
}

void TForm1::StartJob(std::function<void()> job) {
    HWND window = Form1;  // destroyed only once the job has said it ended
    LTask = std::make_unique<PoolTask>([job = std::move(job), window] {
        job();
        PostMessageW(window, kJobEndedMessage, 0, 0);
    });
    LTask->Start();
}

void TForm1::JobEnded() {
    jobEnded = true;
    life->JobEnded();  // an ending session no longer waits (FormLife)
    if (closing) Close();
}

void TForm1::Close() {
    if (!IsWindow(Form1)) return;
    life->Closing();
    ActivityIndicator1->Stop();
    if (JobRunning()) {
        // Kept, hidden, until the job has ended, so that an ending session
        // still asks it and waits for the upload in progress.
        closing = true;
        ShowWindow(Form1, SW_HIDE);
        return;
    }
    DestroyWindow(Form1);
}

void TForm1::Show() {
    ShowWindow(Form1, SW_SHOWNORMAL);
    UpdateWindow(Form1);
    // A window shown while another program has the focus may never be
    // activated; the cycle must start all the same, once, right after the show.
    PostMessageW(Form1, kStartCycleMessage, 0, 0);
}

bool TForm1::TranslateCommand(MSG& message) {
    if (!IsWindow(Form1)) return false;
    if (commands && TranslateAcceleratorW(Form1, commands, &message)) return true;
    // Tab and the keys of a focused button, as in a dialog.
    return IsDialogMessageW(Form1, &message);
}

void TForm1::FormShow() {
    RECT workArea;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) return;  // keep the position
    // The frame as the system draws it around the client area, in screen pixels.
    RECT outer, client;
    GetWindowRect(Form1, &outer);
    GetClientRect(Form1, &client);
    MapWindowPoints(Form1, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const design::Margins frame = {client.left - outer.left, client.top - outer.top,
                                   outer.right - client.right, outer.bottom - client.bottom};
    const placement::Point corner = placement::ClientAtWorkAreaCorner(
        {workArea.left, workArea.top, workArea.right - workArea.left,
         workArea.bottom - workArea.top},
        client.right - client.left, client.bottom - client.top, frame);
    SetWindowPos(Form1, nullptr, corner.x - frame.left, corner.y - frame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::FormActivate() {
    life->Activate();
}

void TForm1::btnCloseClick() {
    Close();
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SHOWWINDOW:
            if (wParam && lParam == 0) FormShow();  // shown by ShowWindow, not restored
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
            break;
        case kStartCycleMessage:
            FormActivate();
            return 0;
        case WM_SETFOCUS:
            FormSetFocus();
            return 0;
        case kDeliverMessage:
            life->View()->DeliverNext();
            return 0;
        case kJobEndedMessage:
            JobEnded();
            return 0;
        case WM_COMMAND:
            FormCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:  // a high-contrast scheme turned on or off, among others
        case WM_THEMECHANGED:
            ColoursChanged();
            break;
        case WM_SETCURSOR:  // the mouse came over the window (a child's cursor is asked here first)
            CreateTooltips();
            break;
        case WM_NOTIFY:
            FormNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_GETOBJECT:
            if (const LRESULT answer = FormGetObject(wParam, lParam)) return answer;
            break;
        case WM_GETFONT:  // the base font, which the captions and the button have too
            return reinterpret_cast<LRESULT>(baseFont.get());
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_PAINT:
            FormPaint();
            return 0;
        case WM_PRINTCLIENT:  // a themed button draws its corners on the band
            PaintBands(reinterpret_cast<HDC>(wParam), placed, brushes);
            return 0;
        case WM_DRAWITEM:
            FormDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(FormCaptionColours(reinterpret_cast<HDC>(wParam)));
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(brushes.Window());
        case WM_QUERYENDSESSION:
            return FormQueryEndSession();
        case WM_ENDSESSION:
            if (wParam) FormEndSession();
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            FormDestroy();
            return 0;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

void TForm1::FormSetFocus() {
    // Activated, the window gives the keyboard to its shown close button.
    if (IsWindowVisible(btnClose)) SetFocus(btnClose);
}

void TForm1::FormNotify(const NMHDR& header) {
    tooltips.OnNotify(
        header, [this](HWND label) { return tooltip::TextOf(ShownLines(label), FullText(label)); });
}

LRESULT TForm1::FormGetObject(WPARAM wParam, LPARAM lParam) {
    return msaa::AnswerWindowGetObject(Form1, wParam, lParam, accessibleTree);
}

void TForm1::FormPaint() {
    PAINTSTRUCT paint;
    PaintBands(BeginPaint(Form1, &paint), placed, brushes);
    EndPaint(Form1, &paint);
}

HBRUSH TForm1::FormCaptionColours(HDC dc) const {
    // The captions, on the information band.
    SetTextColor(dc, colours::Ref(palette.text));
    SetBkMode(dc, TRANSPARENT);
    return brushes.InformationBand();
}

void TForm1::FormCommand(WORD command, WORD notification) {
    if (command == kCloseButtonId && notification == BN_CLICKED) btnCloseClick();
    switch (design::ActionOfKey(KeyOfCommand(command), IsWindowVisible(btnClose))) {
        case design::KeyAction::Close:
            btnCloseClick();
            break;
        case design::KeyAction::CopyStatus:
            CopyToClipboard(Form1, FullText(lblStatus));
            break;
        case design::KeyAction::None:
            break;
    }
}

void TForm1::FormDrawItem(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    if (item.hwndItem == Image2 || item.hwndItem == Image4) {
        FillRect(dc, &box, brushes.Panel());
        (item.hwndItem == Image2 ? logo : emblem).DrawCentred(dc, box);
    } else if (item.hwndItem == lblStatus) {
        label_drawing::DrawStatus(dc, box, statusFont.get(), FullText(lblStatus),
                                  colours::StatusColour(palette, life->StatusRed()),
                                  brushes.Window());
    } else {
        label_drawing::DrawValue(dc, box, gdi::FontOf(item.hwndItem), FullText(item.hwndItem),
                                 palette.text, brushes.InformationBand());
    }
}

BOOL TForm1::FormQueryEndSession() const {
    // Refused while the job runs: an upload is never cut off. The reason given
    // at the cycle's start tells the user what is waited for.
    return JobRunning() ? FALSE : TRUE;
}

void TForm1::FormEndSession() {
    // The session ends now, whatever we answered. The window goes, so the job
    // touches nothing more; the library call in progress is waited for.
    life->Closing();
    if (LTask) LTask->WaitForDone();
    JobEnded();
    Close();
}

void TForm1::FormDestroy() {
    life->Closing();
    sessionEnd.Release();
    PostQuitMessage(0);
}
