#include "Main.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "DisplayText.h"
#include "FormControls.h"
#include "FormDesign.h"
#include "Resources.h"
#include "SendCycle.h"
#include "TextFitting.h"
#include "UiThreadView.h"
#include "WindowClass.h"
#include "WindowKeys.h"

namespace {

// Posted to the window: deliver the next update of the send cycle.
constexpr UINT kDeliverMessage = WM_APP + 1;
// Posted once after the show: start the cycle if no activation has.
constexpr UINT kStartCycleMessage = WM_APP + 2;
// Posted by the job as its last act: the library's calls have all returned.
constexpr UINT kJobEndedMessage = WM_APP + 3;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;  // no system menu
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
// The longest time a tooltip may stay up (its delays are 16-bit).
constexpr int kLongestTipMs = 32767;

enum ControlId {
    kValueId = 100,  // + the value label's number
    kStatusId = 120,
    kCloseButtonId = 121,
    kLogoId = 122,
    kEmblemId = 123,
    kCaptionId = 130,  // + the item's index
};

const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

std::wstring_view Wide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

RECT ToRECT(const layout::Rect& rect) {
    return {rect.left, rect.top, rect.Right(), rect.Bottom()};
}

gdi::Font MakeFont(const design::Font& font) {
    gdi::Font made(CreateFontW(-font.pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                               font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               Wide(font.face)));
    if (!made) throw std::runtime_error("The system could not make the window's fonts");
    return made;
}

gdi::Brush MakeBrush(design::Colour colour) {
    gdi::Brush made(CreateSolidBrush(colours::Ref(colour)));
    if (!made) throw std::runtime_error("The system could not make the window's brushes");
    return made;
}

// A device context of the screen's kind with `font` chosen, to measure texts.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font) : dc(CreateCompatibleDC(nullptr)) {
        before = SelectObject(dc, font);
    }
    ~MeasuringContext() {
        SelectObject(dc, before);
        DeleteDC(dc);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
    HGDIOBJ before;
};

fitting::Measure MeasureIn(HDC dc) {
    return [dc](std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, Wide(text).data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return std::max<int>(1, metrics.tmHeight);
}

// The status text's lines in its box, as drawn: wrapped, as many as fit.
// The lines fill the band's whole height: its margins above and below keep
// only what the lines leave, since a line's own leading already keeps the
// ink off the edges. So two lines of Segoe UI (21 pixels each) fill the
// 44-pixel band; at the sides the margins hold.
fitting::Lines StatusLines(HDC dc, const std::u16string& text, const RECT& box) {
    const int maxLines = std::max(1, static_cast<int>(box.bottom - box.top) / LineHeight(dc));
    constexpr design::Margins margins = design::kStatusTextMargins;
    const int width = box.right - box.left - margins.left - margins.right;
    return fitting::WrapLines(text, width, maxLines, MeasureIn(dc));
}

std::u16string ValueLine(HDC dc, const std::u16string& text, const RECT& box) {
    return fitting::ElideStart(text, box.right - box.left, MeasureIn(dc));
}

RECT ClientRectOf(HWND control) {
    RECT box{};
    GetClientRect(control, &box);
    return box;
}

// The key behind a command: Return and Escape as the keyboard's dialog
// navigation sends them, the copy shortcut as the window's accelerator does.
design::WindowKey KeyOfCommand(WORD command) {
    switch (command) {
        case IDOK:
            return design::WindowKey::Return;
        case IDCANCEL:
            return design::WindowKey::Escape;
        case IDC_COPY_STATUS:
            return design::WindowKey::Copy;
        default:
            return design::WindowKey::Other;
    }
}

}  // namespace

TForm1::TForm1(HighContrastQuery highContrast) : highContrast(highContrast) {
    static const ATOM registered = RegisterWindowClass(kClassName, &TForm1::WindowProc, true);
    if (!registered) throw std::runtime_error("The system could not register the window's class");
    // The design fixes the client area; the frame is the system's.
    RECT outer = {0, 0, design::kClientSize.width, design::kClientSize.height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    CreateWindowExW(kExStyle, kClassName, Wide(design::kCaption), kStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                    nullptr, GetModuleHandleW(nullptr), this);
    if (!Form1) throw std::runtime_error("The system could not make the window");

    try {
        CreateFonts();
        TakeColours();
        CreateControls();
    } catch (...) {
        DestroyWindow(Form1);
        if (tooltip) DestroyWindow(tooltip);
        throw;
    }
    commands = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));

    controls = std::make_unique<FormControls>(*this);
    HWND window = Form1;
    view = std::make_shared<app::UiThreadView>(
        *controls, [window] { PostMessageW(window, kDeliverMessage, 0, 0); });
}

TForm1::~TForm1() {
    // Releases a job that still waits for this window, before waiting for it.
    view->Detach();
    if (IsWindow(Form1)) DestroyWindow(Form1);
    LTask.reset();
    if (tooltip) DestroyWindow(tooltip);
}

void TForm1::CreateFonts() {
    baseFont = MakeFont(design::kBaseFont);
    valueFont = MakeFont(design::kValueFont);
    registerNumberFont = MakeFont(design::kRegisterNumberFont);
    statusFont = MakeFont(design::kStatusFont);
}

void TForm1::TakeColours() {
    palette = colours::Current(highContrast());
    windowBrush = MakeBrush(palette.window);
    informationBrush = MakeBrush(palette.informationBand);
    ruleBrush = MakeBrush(palette.rule);
    panelBrush = MakeBrush(palette.panel);
    panelFrameBrush = MakeBrush(palette.panelFrame);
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

std::array<int, design::kItems.size()> TForm1::CaptionWidths() const {
    MeasuringContext measuring(baseFont.get());
    const fitting::Measure measure = MeasureIn(measuring.Get());
    std::array<int, design::kItems.size()> widths{};
    for (std::size_t i = 0; i < design::kItems.size(); ++i)
        widths[i] = measure(design::kItems[i].caption);
    return widths;
}

HWND TForm1::CreateChild(const wchar_t* windowClass, const std::u16string& text, DWORD style,
                         const layout::Rect& place, int id, HFONT font) {
    HWND child = CreateWindowExW(0, windowClass, Wide(text).data(), WS_CHILD | style, place.left,
                                 place.top, place.width, place.height, Form1,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (!child) throw std::runtime_error("The system could not make the window's controls");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void TForm1::CreateControls() {
    placed = layout::LayOut(CaptionWidths());

    // Texts from outside are plain: no '&' is taken for a mnemonic, and the
    // labels draw them themselves, cut to fit (SS_NOTIFY lets tooltips see the mouse).
    constexpr DWORD kLabel = WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX | SS_NOTIFY;
    // Each caption comes right before its value, in the order of the
    // children that a screen reader follows.
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        captions[i] =
            CreateChild(WC_STATICW, item.caption,
                        WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS,
                        placed.captions[i], kCaptionId + static_cast<int>(i), baseFont.get());
        const HFONT font =
            design::ValueFont(item.value).bold ? registerNumberFont.get() : valueFont.get();
        HWND value = CreateChild(WC_STATICW, u"", kLabel, placed.values[i],
                                 kValueId + static_cast<int>(item.value), font);
        valueLabels[static_cast<int>(item.value) - 1] = value;
    }
    cxLabel1 = ValueLabel(cycle::ValueLabel::cxLabel1);
    cxLabel2 = ValueLabel(cycle::ValueLabel::cxLabel2);
    cxLabel3 = ValueLabel(cycle::ValueLabel::cxLabel3);
    cxLabel4 = ValueLabel(cycle::ValueLabel::cxLabel4);
    cxLabel5 = ValueLabel(cycle::ValueLabel::cxLabel5);
    cxLabel6 = ValueLabel(cycle::ValueLabel::cxLabel6);
    cxLabel7 = ValueLabel(cycle::ValueLabel::cxLabel7);
    cxLabel8 = ValueLabel(cycle::ValueLabel::cxLabel8);
    cxLabel9 = ValueLabel(cycle::ValueLabel::cxLabel9);

    // The pictures come at the size they are shown.
    logo = Picture(IDR_LOGO);
    emblem = Picture(IDR_EMBLEM);
    Image2 = CreateChild(WC_STATICW, u"", WS_VISIBLE | SS_OWNERDRAW, placed.logo, kLogoId,
                         baseFont.get());
    ActivityIndicator1 = std::make_unique<ActivityIndicator>(Form1, ToRECT(placed.indicator));
    ActivityIndicator1->SetColours(palette.panel, palette.dots);
    Image4 = CreateChild(WC_STATICW, u"", WS_VISIBLE | SS_OWNERDRAW, placed.emblem, kEmblemId,
                         baseFont.get());

    lblStatus = CreateChild(WC_STATICW, u"", kLabel, placed.status, kStatusId, statusFont.get());
    SetLabelText(lblStatus, design::kWaitingText);
    btnClose = CreateChild(WC_BUTTONW, design::kCloseCaption, WS_TABSTOP | BS_PUSHBUTTON,
                           placed.closeButton, kCloseButtonId, baseFont.get());
}

void TForm1::CreateTooltips() {
    if (tooltip) return;
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Form1, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!tooltip) return;  // the texts stay reachable on the clipboard
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, design::kClientSize.width);
    // A long message takes a while to read: the tip stays as long as the
    // system lets it.
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kLongestTipMs, 0));
    std::array<HWND, design::kItems.size() + 1> labels{};
    std::copy(valueLabels.begin(), valueLabels.end(), labels.begin());
    labels.back() = lblStatus;
    for (HWND label : labels) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Form1;
        tool.uId = reinterpret_cast<UINT_PTR>(label);
        tool.lpszText = LPSTR_TEXTCALLBACKW;  // the whole text, asked for when shown
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

HWND TForm1::ValueLabel(cycle::ValueLabel label) const {
    const int index = static_cast<int>(label) - 1;
    return index >= 0 && index < static_cast<int>(valueLabels.size()) ? valueLabels[index]
                                                                      : nullptr;
}

int TForm1::LabelIndex(HWND label) const {
    if (!label) return -1;
    if (label == lblStatus) return static_cast<int>(valueLabels.size());
    for (std::size_t i = 0; i < valueLabels.size(); ++i)
        if (valueLabels[i] == label) return static_cast<int>(i);
    return -1;
}

const std::u16string& TForm1::FullText(HWND label) const {
    static const std::u16string none;
    const int index = LabelIndex(label);
    return index >= 0 ? texts[index] : none;
}

fitting::Lines TForm1::ShownLines(HWND label) const {
    const std::u16string& text = FullText(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    MeasuringContext measuring(font);
    if (label == lblStatus) return StatusLines(measuring.Get(), text, ClientRectOf(label));
    if (text.empty()) return {};
    std::u16string line = ValueLine(measuring.Get(), text, ClientRectOf(label));
    const bool cut = line != text;
    return {{std::move(line)}, cut};
}

void TForm1::SetLabelText(HWND label, const std::u16string& text) {
    const int index = LabelIndex(label);
    if (index < 0) return;
    texts[index] = display::Bounded(text);
    // The label's own text, for assistive tools; what it draws is cut to fit.
    SetWindowTextW(label, Wide(texts[index]).data());
    InvalidateRect(label, nullptr, FALSE);
}

COLORREF TForm1::StatusColour() const {
    return colours::Ref(statusRed ? palette.statusRed : palette.text);
}

void TForm1::ShowCloseButton(bool shown) {
    // A hidden button leaves the status text the whole band.
    const layout::Rect status = shown ? placed.statusBesideButton : placed.status;
    SetWindowPos(lblStatus, nullptr, status.left, status.top, status.width, status.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(btnClose, shown ? SW_SHOW : SW_HIDE);
    InvalidateRect(lblStatus, nullptr, FALSE);
    if (shown) AskForAttention();
}

void TForm1::AskForAttention() const {
    // A failed cycle behind the program in use (a scheduled run behind the
    // till) must not go unseen, yet must not take that program's keyboard:
    // the taskbar button flashes until the user brings the window forward.
    if (GetForegroundWindow() == Form1) return;
    FLASHWINFO flash = {};
    flash.cbSize = sizeof flash;
    flash.hwnd = Form1;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

void TForm1::JobEnded() {
    jobEnded = true;
    if (holdsSessionEnd) ShutdownBlockReasonDestroy(Form1);
    holdsSessionEnd = false;
    if (closing) Close();
}

void TForm1::CopyStatus() const {
    const std::u16string& text = texts[LabelIndex(lblStatus)];
    if (!OpenClipboard(Form1)) return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* copy = GlobalLock(memory)) {
            std::memcpy(copy, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void TForm1::Close() {
    if (!IsWindow(Form1)) return;
    // The window goes now, also when the system closes it while the job runs:
    // from here on the job touches nothing of it.
    view->Detach();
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
    RECT frame;
    GetWindowRect(Form1, &frame);
    SetWindowPos(Form1, nullptr, workArea.right - (frame.right - frame.left),
                 workArea.bottom - (frame.bottom - frame.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::FormActivate() {
    if (cycleStarted) return;  // one cycle per run, however often the window is activated
    cycleStarted = true;

    ShowCloseButton(false);
    SetLabelText(lblStatus, design::kWaitingText);
    ShowWindow(Image4, SW_SHOW);
    ActivityIndicator1->Start();
    // Until the library's calls have returned, an ending session waits and
    // tells the user why.
    holdsSessionEnd = ShutdownBlockReasonCreate(Form1, Wide(design::kWaitingText)) != FALSE;

    auto record = std::make_shared<cycle::CycleRecord>();
    record->Self = view;
    HWND window = Form1;  // destroyed only once the job has said it ended
    LTask = std::make_unique<PoolTask>([record, window] {
        cycle::SendCycle(record);
        PostMessageW(window, kJobEndedMessage, 0, 0);
    });
    LTask->Start();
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
        case kDeliverMessage:
            view->DeliverNext();
            return 0;
        case kJobEndedMessage:
            JobEnded();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kCloseButtonId && HIWORD(wParam) == BN_CLICKED) btnCloseClick();
            switch (design::ActionOfKey(KeyOfCommand(LOWORD(wParam)), IsWindowVisible(btnClose))) {
                case design::KeyAction::Close:
                    btnCloseClick();
                    break;
                case design::KeyAction::CopyStatus:
                    CopyStatus();
                    break;
                case design::KeyAction::None:
                    break;
            }
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:  // a high-contrast scheme turned on or off, among others
        case WM_THEMECHANGED:
            ColoursChanged();
            break;
        case WM_SETCURSOR:
            // The mouse came over the window (a child's cursor is asked here
            // first): only now are the tooltips made. A run nobody watches,
            // such as a scheduled one, does without their cost at start.
            CreateTooltips();
            break;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_GETFONT:  // the base font, which the captions and the button have too
            return reinterpret_cast<LRESULT>(baseFont.get());
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_PAINT: {
            PAINTSTRUCT paint;
            Paint(BeginPaint(Form1, &paint));
            EndPaint(Form1, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:  // a themed button draws its corners on the band
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_DRAWITEM:
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC: {  // the captions, on the information band
            auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, colours::Ref(palette.text));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(informationBrush.get());
        }
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(windowBrush.get());
        case WM_QUERYENDSESSION:
            return OnQueryEndSession();
        case WM_ENDSESSION:
            if (wParam) OnEndSession();
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

void TForm1::Paint(HDC dc) const {
    const auto fill = [dc](const layout::Rect& rect, HBRUSH brush) {
        const RECT area = ToRECT(rect);
        FillRect(dc, &area, brush);
    };
    // Information band: white, a rule under it and between its groups.
    layout::Rect band = placed.informationBand;
    fill(band, informationBrush.get());
    fill({band.left, band.Bottom() - 1, band.width, 1}, ruleBrush.get());
    fill(placed.separator, ruleBrush.get());
    // Picture band: the skin's panel in its frame.
    band = placed.pictureBand;
    fill(band, panelFrameBrush.get());
    fill({band.left + design::kPanelBorder, band.top + design::kPanelBorder,
          band.width - 2 * design::kPanelBorder, band.height - 2 * design::kPanelBorder},
         panelBrush.get());
    // Status band.
    fill(placed.statusBand, windowBrush.get());
}

void TForm1::DrawItem(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    if (item.hwndItem == Image2 || item.hwndItem == Image4) {
        FillRect(dc, &box, panelBrush.get());
        (item.hwndItem == Image2 ? logo : emblem).DrawCentred(dc, box);
    } else if (item.hwndItem == lblStatus) {
        DrawStatus(dc, box);
    } else {
        DrawValue(dc, box, item.hwndItem);
    }
}

void TForm1::DrawStatus(HDC dc, const RECT& box) const {
    FillRect(dc, &box, windowBrush.get());
    HGDIOBJ before = SelectObject(dc, statusFont.get());
    SetTextColor(dc, StatusColour());
    SetBkMode(dc, TRANSPARENT);
    // Centred both ways, as many lines as the band holds.
    const std::vector<std::u16string> lines = StatusLines(dc, FullText(lblStatus), box).lines;
    const int lineHeight = LineHeight(dc);
    constexpr design::Margins margins = design::kStatusTextMargins;
    const int height = box.bottom - box.top;
    int top = box.top + (height - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const std::u16string& line : lines) {
        RECT row = {box.left + margins.left, top, box.right - margins.right, top + lineHeight};
        DrawTextW(dc, Wide(line).data(), static_cast<int>(line.size()), &row,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        top += lineHeight;
    }
    SelectObject(dc, before);
}

void TForm1::DrawValue(HDC dc, const RECT& box, HWND label) const {
    FillRect(dc, &box, informationBrush.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(dc, font);
    SetTextColor(dc, colours::Ref(palette.text));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string line = ValueLine(dc, FullText(label), box);
    RECT area = box;
    DrawTextW(dc, Wide(line).data(), static_cast<int>(line.size()), &area,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, before);
}

LRESULT TForm1::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != tooltip || header.code != TTN_GETDISPINFOW) return 0;
    // The whole text, where the label shows only part of it.
    auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header));
    const auto label = reinterpret_cast<HWND>(header.idFrom);
    static wchar_t nothing[] = L"";
    info.lpszText =
        ShownLines(label).cut ? const_cast<wchar_t*>(Wide(FullText(label)).data()) : nothing;
    return 0;
}

BOOL TForm1::OnQueryEndSession() const {
    // Refused while the job runs: an upload is never cut off. The reason given
    // at the cycle's start tells the user what is waited for.
    return JobRunning() ? FALSE : TRUE;
}

void TForm1::OnEndSession() {
    // The session ends now, whatever we answered. The window goes, so the job
    // touches nothing more; the library call in progress is waited for.
    view->Detach();
    if (LTask) LTask->WaitForDone();
    JobEnded();
    Close();
}

void TForm1::OnDestroy() {
    if (view) view->Detach();
    if (holdsSessionEnd) ShutdownBlockReasonDestroy(Form1);
    holdsSessionEnd = false;
    PostQuitMessage(0);
}
