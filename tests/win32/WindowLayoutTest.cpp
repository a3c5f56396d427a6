// The real window under Wine: its frame, every control's place, caption and
// font, and how it shows the texts that real terminals send.
#include <gtest/gtest.h>
// commctrl.h needs the types of windows.h.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
// clang-format on

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "AccessibleRoles.h"
#include "Main.h"
#include "Oleacc.h"
#include "Resources.h"
#include "StandInControl.h"
#include "WindowTestSupport.h"
#include "form/AccessibleControls.h"
#include "form/ControlPlaces.h"
#include "form/DisplayText.h"
#include "form/FormDesign.h"
#include "form/UiThreadView.h"

namespace {

using layout::Rect;

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    EXPECT_NE(handle, nullptr);
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// The face the system really draws a control's font with.
std::wstring DrawnFace(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return face;
}

void ExpectFont(HWND control, const design::Font& designed) {
    const LOGFONTW font = FontOf(control);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(font.lfFaceName)), designed.face);
    EXPECT_EQ(font.lfHeight, -designed.pixelHeight) << "the character height in pixels";
    EXPECT_EQ(font.lfWeight >= FW_BOLD, designed.bold);
    EXPECT_EQ(font.lfUnderline != 0, designed.underline);
}

using msaa::kIAccessible;

// The role the system's accessibility gives a control (its client area, or
// with OBJID_WINDOW its frame); 0 where it gives none.
long AccessibleRole(HWND control, LONG object = OBJID_CLIENT) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(object), kIAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return 0;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    long result = 0;
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) result = role.lVal;
    VariantClear(&role);
    accessible->Release();
    return result;
}

// The name the system's accessibility gives a control.
std::u16string AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return u"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::u16string result;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result.assign(reinterpret_cast<const char16_t*>(name), SysStringLen(name));
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

int TextWidth(HWND control, const std::u16string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()),
                          static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return size.cx;
}

// The window shown, its cycle held in its first library call, so that what
// the window was made with stays in view.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        // Before the show, and right after it, before any update was delivered.
        for (HWND label : Values()) EXPECT_TRUE(TextOf(label).empty());
        form->Show();
        for (HWND label : Values()) EXPECT_TRUE(form->FullText(label).empty());
        PumpFor(100);
    }
    void TearDown() override { form.reset(); }

    std::array<HWND, 9> Values() const {
        return {form->cxLabel1, form->cxLabel2, form->cxLabel3, form->cxLabel4, form->cxLabel5,
                form->cxLabel6, form->cxLabel7, form->cxLabel8, form->cxLabel9};
    }
    Rect Place(HWND control) const { return RectIn(form->Handle(), control); }
    void SetStatus(const std::u16string& text) {
        form->View()->SetStatusText(text);  // as the job does, from the UI thread here
        PumpFor(50);
    }

    testing_standin::StandInControl library = testing_standin::StandInControl::WithFile(
        R"({"checkApi": {"reply": {"success": true}, "delayMs": 1500}})");
    std::unique_ptr<TForm1> form;
};

TEST_F(Window, FrameIsASmallCaptionToolWindowWithoutButtons) {
    HWND window = form->Handle();
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_STREQ(className, L"TForm1");
    EXPECT_EQ(TextOf(window), design::kCaption);

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, so no caption buttons";
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW) << "its own taskbar button";

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 612);
    EXPECT_EQ(client.bottom, 233);
    ExpectFont(window, design::kBaseFont);
}

TEST_F(Window, FrameSitsInTheWorkAreaCorner) {
    RECT workArea, frame;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    GetWindowRect(form->Handle(), &frame);
    EXPECT_EQ(frame.right, workArea.right);
    EXPECT_EQ(frame.bottom, workArea.bottom);
}

TEST_F(Window, InformationBandPlacesEachItemInItsGroup) {
    const Rect separator = form->Layout().separator;
    EXPECT_EQ(separator.top, 10);
    EXPECT_EQ(separator.height, 106);
    EXPECT_EQ(separator.width, 1);
    const int rows[] = {10, 33, 56, 79, 102};
    int row[2] = {0, 0};
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        SCOPED_TRACE(item.valueName);
        const bool left = item.group == design::Group::Left;
        const HWND caption = form->captions[i];
        const HWND value = form->ValueLabel(item.value);
        const Rect valuePlace = Place(value);
        const Rect captionPlace = Place(caption);
        const int top = rows[row[left ? 0 : 1]++];

        EXPECT_EQ(valuePlace.top, top);
        EXPECT_EQ(valuePlace.height, 14);
        // No caption is ever cut, whatever the fonts make of it.
        const int captionWidth = TextWidth(caption, item.caption);
        EXPECT_GE(captionPlace.width, captionWidth);
        if (left) {
            EXPECT_EQ(valuePlace.width, 142);
            EXPECT_EQ(captionPlace.left, 6);
            EXPECT_EQ(valuePlace.Right() + 5, separator.left);
        } else {
            EXPECT_EQ(captionPlace.left, separator.Right() + 5);
            EXPECT_EQ(valuePlace.Right(), 606) << "right values keep to the group's right edge";
            // A caption wider than the design's room takes it from its value.
            const int room = 606 - 141 - 3 - captionPlace.left;
            EXPECT_EQ(valuePlace.width, captionWidth <= room ? 141 : 141 - (captionWidth - room));
        }
        EXPECT_EQ(captionPlace.Right() + 3, valuePlace.left);
        EXPECT_EQ(captionPlace.top, top);
        EXPECT_EQ(captionPlace.height, 14);

        EXPECT_EQ(TextOf(caption), item.caption);
        ExpectFont(caption, design::kBaseFont);
        ExpectFont(value, design::ValueFont(item.value));
        // Texts are never read for mnemonics.
        EXPECT_TRUE(GetWindowLongPtrW(caption, GWL_STYLE) & SS_NOPREFIX);
        EXPECT_TRUE(GetWindowLongPtrW(value, GWL_STYLE) & SS_NOPREFIX);
    }
    EXPECT_TRUE(FontOf(form->cxLabel1).lfUnderline);
}

TEST_F(Window, PictureAndStatusBandsKeepTheirDesign) {
    EXPECT_EQ(Place(form->Image2), (Rect{1, 129, 56, 56}));
    EXPECT_EQ(Place(form->ActivityIndicator1->Handle()), (Rect{77, 129, 453, 56}));
    EXPECT_EQ(Place(form->Image4), (Rect{550, 126, 61, 62}));
    EXPECT_TRUE(form->ActivityIndicator1->Active()) << "the cycle runs";

    EXPECT_EQ(Place(form->lblStatus), (Rect{0, 189, 612, 44}));
    EXPECT_FALSE(IsWindowVisible(form->btnClose));
    EXPECT_EQ(Place(form->btnClose), (Rect{534, 196, 75, 30}));
    EXPECT_EQ(TextOf(form->btnClose), design::kCloseCaption);
    ExpectFont(form->lblStatus, design::kStatusFont);
    EXPECT_EQ(form->FullText(form->lblStatus), design::kWaitingText);
    // The look's own dark text on its light backgrounds, whatever the scheme.
    EXPECT_EQ(form->StatusColour(), RGB(0x1f, 0x23, 0x29));

    // What Wine (or Windows) draws the designed faces with, for the log.
    std::wcout << L"[ fonts    ] Tahoma drawn with " << DrawnFace(form->captions[0])
               << L", Segoe UI drawn with " << DrawnFace(form->lblStatus) << std::endl;
}

// The pictures come at the size the window shows them (the logo fitted into
// its box, the square emblem as wide as its box), and blend onto the panel:
// opaque where the picture is, the panel's colour where it is transparent.
TEST(Pictures, ComeAtTheirShownSizeAndBlendOntoThePanel) {
    const Picture logo(IDR_LOGO), emblem(IDR_EMBLEM);
    EXPECT_EQ(logo.Width(), 48);
    EXPECT_EQ(logo.Height(), 56);
    EXPECT_EQ(emblem.Width(), design::kEmblemSize.width);
    EXPECT_EQ(emblem.Height(), design::kEmblemSize.height);

    constexpr COLORREF kPanel = RGB(0x12, 0x34, 0x56);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 56, 56);
    ReleaseDC(nullptr, screen);
    HGDIOBJ before = SelectObject(dc, canvas);
    const RECT box{0, 0, 56, 56};
    HBRUSH panel = CreateSolidBrush(kPanel);
    FillRect(dc, &box, panel);
    DeleteObject(panel);
    logo.DrawCentred(dc, box);

    EXPECT_EQ(GetPixel(dc, 4, 0), kPanel) << "the logo's transparent corner";
    EXPECT_EQ(GetPixel(dc, 55, 55), kPanel) << "beside the logo";
    int drawn = 0;
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 56; ++x) drawn += GetPixel(dc, x, y) != kPanel;
    EXPECT_GT(drawn, 700) << "the logo's opaque part";
    const COLORREF centre = GetPixel(dc, 28, 28);
    EXPECT_GT(GetRValue(centre), 0xC0) << "the logo's light centre, premultiplied as blended";

    SelectObject(dc, before);
    DeleteObject(canvas);
    DeleteDC(dc);
}

// Failure messages of every length keep the bands as designed: the status
// text wraps in its band, ends with "…" where it does not fit, and stays
// whole in its tooltip and on the clipboard.
TEST_F(Window, LongStatusTextsKeepTheLayoutAndStayReachable) {
    form->View()->ShowCloseButton();
    PumpFor(20);
    const std::u16string word = u"Баримт илгээх үед алдаа гарлаа: ";
    std::u16string threeLines, thousand;
    for (int i = 0; i < 6; ++i) threeLines += word;
    while (thousand.size() < 1000) thousand += word;
    thousand.resize(1000);
    const std::u16string huge(10'000'000, u'ж');

    // What the guard makes of a fault in the library: it fits two lines.
    const std::u16string fault =
        u"Access violation at address 0x00007FFB3A2C1D40 in module 'PosAPI.dll'. Read of "
        u"address 0x0";
    HDC dc = GetDC(form->lblStatus);
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(form->lblStatus, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(form->lblStatus, dc);
    std::cout << "[ metrics  ] status line height " << metrics.tmHeight << " px" << std::endl;

    for (const std::u16string& text :
         {std::u16string(u"Нэг мөр."), fault, threeLines, thousand, huge}) {
        SCOPED_TRACE(text.size());
        SetStatus(text);
        EXPECT_EQ(Place(form->lblStatus), (Rect{0, 189, 531, 44}));
        EXPECT_EQ(Place(form->btnClose), (Rect{534, 196, 75, 30}));
        EXPECT_TRUE(IsWindowVisible(form->btnClose));
        EXPECT_EQ(Place(form->Image2), (Rect{1, 129, 56, 56}));

        const fitting::Lines shown = form->ShownLines(form->lblStatus);
        ASSERT_FALSE(shown.lines.empty());
        // Two lines of the 16-pixel face fill the 44-pixel band, with
        // Windows' own Segoe UI too (21 pixels a line).
        const bool oneLine = text.size() < 40;
        EXPECT_EQ(shown.lines.size(), oneLine ? 1u : 2u);
        EXPECT_LE(static_cast<int>(shown.lines.size()) * metrics.tmHeight, 44);
        const bool fits = text.size() < 100;
        EXPECT_EQ(shown.cut, !fits);
        if (!fits) {
            EXPECT_TRUE(shown.lines.back().ends_with(u"…"));
        }
        for (const std::u16string& line : shown.lines)
            EXPECT_LE(TextWidth(form->lblStatus, line),
                      531 - design::kStatusTextMargins.left - design::kStatusTextMargins.right);

        const std::u16string whole = display::Bounded(text);
        EXPECT_EQ(form->FullText(form->lblStatus), whole);
        EXPECT_LE(whole.size(), display::kDisplayLimit + 1);
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(IDC_COPY_STATUS, 1), 0);
        ASSERT_TRUE(OpenClipboard(form->Handle()));
        const HANDLE data = GetClipboardData(CF_UNICODETEXT);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(data))), whole);
        GlobalUnlock(data);
        CloseClipboard();
    }
}

TEST_F(Window, TextsAreShownAsSentNeverInterpreted) {
    const std::u16string texts[] = {u"&Save && <b>bold</b> %s \\n", u"<img src=\"/dev/zero\">"};
    for (const std::u16string& text : texts) {
        SetStatus(text);
        EXPECT_EQ(form->ShownLines(form->lblStatus).lines, std::vector<std::u16string>{text});
        form->View()->SetValueLabel(cycle::ValueLabel::cxLabel2, text);
        PumpFor(20);
        EXPECT_EQ(TextOf(form->cxLabel2), text);
    }
    EXPECT_TRUE(GetWindowLongPtrW(form->lblStatus, GWL_STYLE) & SS_NOPREFIX);
}

TEST_F(Window, LongValueKeepsItsEndAndItsLabelsSize) {
    const std::u16string path = u"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db";
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel8, path);
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel2, u"001");
    PumpFor(20);

    const fitting::Lines shown = form->ShownLines(form->cxLabel8);
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_TRUE(shown.cut);
    EXPECT_TRUE(shown.lines[0].starts_with(u"…"));
    EXPECT_TRUE(path.ends_with(shown.lines[0].substr(1)));
    EXPECT_LE(TextWidth(form->cxLabel8, shown.lines[0]), 141);
    EXPECT_EQ(form->FullText(form->cxLabel8), path) << "the tooltip's text";
    EXPECT_EQ(Place(form->cxLabel8).width, 141);

    EXPECT_FALSE(form->ShownLines(form->cxLabel2).cut);
    EXPECT_EQ(form->ShownLines(form->cxLabel2).lines[0], u"001");
}

// The tooltips are made when the mouse first comes over the window (a label
// asks the window for its cursor first), once, with a tool for every label;
// a label cut short gives its whole text.
TEST_F(Window, TooltipsComeWithTheMouseAndGiveWholeTexts) {
    const std::u16string path = u"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db";
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel8, path);
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel2, u"001");
    PumpFor(20);
    const auto hover = [this](HWND label) {
        SendMessageW(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    hover(form->cxLabel8);
    const HWND tooltip = form->Tooltip();
    ASSERT_NE(tooltip, nullptr);
    hover(form->lblStatus);
    EXPECT_EQ(form->Tooltip(), tooltip) << "made once";

    const std::array<HWND, 9> values = Values();
    std::vector<HWND> labels(values.begin(), values.end());
    labels.push_back(form->lblStatus);
    std::vector<HWND> tools;
    for (WPARAM i = 0;; ++i) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        if (!SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool))) break;
        EXPECT_TRUE(tool.uFlags & TTF_IDISHWND);
        tools.push_back(reinterpret_cast<HWND>(tool.uId));
    }
    EXPECT_EQ(tools, labels);

    // What the tooltip asks for when it shows.
    const auto tipOf = [&](HWND label) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tooltip;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(label);
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::u16string(reinterpret_cast<const char16_t*>(info.lpszText));
    };
    EXPECT_EQ(tipOf(form->cxLabel8), path);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767)
        << "a long text stays up as long as the system allows";
    EXPECT_EQ(tipOf(form->cxLabel2), u"") << "shown whole, nothing more to tell";
}

// What a screen reader reads through the system's accessibility (MSAA):
// each caption, then its value whole, and the whole status.
TEST_F(Window, ScreenReadersGetEachCaptionWithItsWholeValue) {
    const std::u16string path = u"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db";
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel8, path);
    const std::u16string status(300, u'ж');
    SetStatus(status);
    ASSERT_TRUE(form->ShownLines(form->lblStatus).cut);
    ASSERT_TRUE(form->ShownLines(form->cxLabel8).cut);

    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        SCOPED_TRACE(item.valueName);
        const HWND value = form->ValueLabel(item.value);
        EXPECT_EQ(GetWindow(form->captions[i], GW_HWNDNEXT), value)
            << "the caption comes right before its value";
        EXPECT_EQ(AccessibleName(form->captions[i]), item.caption);
        EXPECT_EQ(AccessibleName(value), form->FullText(value));
    }
    EXPECT_EQ(AccessibleName(form->cxLabel8), path);
    EXPECT_EQ(AccessibleName(form->lblStatus), status);
}

// Every control with the role and name the shared table gives it, as a screen
// reader reads them through MSAA; the pictures by what they show.
TEST_F(Window, ScreenReadersGetEachControlsRoleAndName) {
    form->View()->ShowCloseButton();
    PumpFor(20);
    struct Case {
        HWND control;
        const char* name;
        LONG object;
    };
    std::vector<Case> cases = {
        {form->Handle(), design::kFormName, OBJID_WINDOW},
        {form->Image2, design::kLogoName, OBJID_CLIENT},
        {form->ActivityIndicator1->Handle(), design::kIndicatorName, OBJID_CLIENT},
        {form->Image4, design::kEmblemName, OBJID_CLIENT},
        {form->lblStatus, design::kStatusName, OBJID_CLIENT},
        {form->btnClose, design::kCloseButtonName, OBJID_CLIENT}};
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        cases.push_back({form->captions[i], design::kItems[i].captionName, OBJID_CLIENT});
        cases.push_back(
            {form->ValueLabel(design::kItems[i].value), design::kItems[i].valueName, OBJID_CLIENT});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const design::AccessibleControl* control = design::AccessibleControlNamed(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(AccessibleRole(c.control, c.object), msaa::RoleOf(control->role));
        if (control->accessibleName) {
            EXPECT_EQ(AccessibleName(c.control), control->accessibleName);
        }
    }
}

// One object of the tree a screen reader walks through MSAA.
struct ReadObject {
    int depth;
    long role;
    std::u16string name;
    RECT place;
    HWND window;  // the control's own window; null for an object drawn by the window
};

void ReadTree(IAccessible* node, int depth, std::vector<ReadObject>& read) {
    long count = 0;
    ASSERT_EQ(node->get_accChildCount(&count), S_OK);
    for (long i = 1; i <= count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(node->get_accChild(index, &dispatch), S_OK) << "child " << i;
        IAccessible* child = nullptr;
        ASSERT_EQ(dispatch->QueryInterface(kIAccessible, reinterpret_cast<void**>(&child)), S_OK);
        dispatch->Release();
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        ReadObject object{depth, 0, u"", {}, nullptr};
        VARIANT role;
        VariantInit(&role);
        if (SUCCEEDED(child->get_accRole(self, &role)) && role.vt == VT_I4) object.role = role.lVal;
        BSTR name = nullptr;
        if (child->get_accName(self, &name) == S_OK && name) {
            object.name.assign(reinterpret_cast<const char16_t*>(name), SysStringLen(name));
            SysFreeString(name);
        }
        long left = 0, top = 0, width = 0, height = 0;
        child->accLocation(&left, &top, &width, &height, self);
        object.place = {left, top, left + width, top + height};
        // A system control's object names its window; one the window draws does not.
        IOleWindow* own = nullptr;
        if (SUCCEEDED(child->QueryInterface(msaa::kIOleWindow, reinterpret_cast<void**>(&own)))) {
            own->GetWindow(&object.window);
            own->Release();
        }
        read.push_back(object);
        ReadTree(child, depth + 1, read);
        child->Release();
    }
}

// The client area a screen reader walks holds exactly the shared table: the
// bands and the separator, which the window draws, as objects of their own
// where the layout has them, and in them each control, in reading order.
TEST_F(Window, ScreenReadersWalkTheTablesTree) {
    IAccessible* client = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(form->Handle(), OBJID_CLIENT, kIAccessible,
                                                     reinterpret_cast<void**>(&client))));
    std::vector<ReadObject> read;
    ReadTree(client, 1, read);
    client->Release();

    std::vector<const design::AccessibleControl*> expected;
    std::map<std::string_view, int> depths{{design::kFormName, 0}};
    for (const design::AccessibleControl& control : design::kAccessibleControls) {
        if (!control.parent) continue;  // the window itself: the client area's frame
        depths[control.name] = depths[control.parent] + 1;
        expected.push_back(&control);
    }
    ASSERT_EQ(read.size(), expected.size());
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const design::AccessibleControl& control = *expected[i];
        const ReadObject& object = read[i];
        SCOPED_TRACE(control.name);
        EXPECT_EQ(object.depth, depths[control.name]);
        EXPECT_EQ(object.role, msaa::RoleOf(control.role));
        if (control.accessibleName) {
            EXPECT_EQ(object.name, control.accessibleName);
        }
        const Rect place = *layout::PlaceOf(form->Layout(), control.name);
        if (object.window) {
            EXPECT_EQ(RectIn(form->Handle(), object.window), place) << "the control itself";
        } else {
            EXPECT_EQ(object.place.left - origin.x, place.left);
            EXPECT_EQ(object.place.top - origin.y, place.top);
            EXPECT_EQ(object.place.right - object.place.left, place.width);
            EXPECT_EQ(object.place.bottom - object.place.top, place.height);
        }
    }
    // The bands and the separator are drawn by the window; the rest are controls.
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string_view name = expected[i]->name;
        const bool drawn = name == design::kInformationBandName ||
                           name == design::kPictureBandName || name == design::kStatusBandName ||
                           name == design::kSeparatorName;
        EXPECT_EQ(read[i].window == nullptr, drawn) << name;
    }
}

// A screen reader asking the client area where the keyboard is gets the
// focused control's own object.
TEST_F(Window, ScreenReadersFindTheFocusedControlInTheTree) {
    form->View()->ShowCloseButton();
    PumpFor(20);
    SetForegroundWindow(form->Handle());
    SetFocus(form->btnClose);
    ASSERT_EQ(GetFocus(), form->btnClose);
    IAccessible* client = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(form->Handle(), OBJID_CLIENT, kIAccessible,
                                                     reinterpret_cast<void**>(&client))));
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(client->get_accFocus(&focus), S_OK);
    ASSERT_EQ(focus.vt, VT_DISPATCH);
    IOleWindow* own = nullptr;
    HWND window = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        focus.pdispVal->QueryInterface(msaa::kIOleWindow, reinterpret_cast<void**>(&own))));
    own->GetWindow(&window);
    own->Release();
    EXPECT_EQ(window, form->btnClose);
    VariantClear(&focus);
    client->Release();
}

}  // namespace

namespace {

// A value label is one line: each line break of a value shows as one blank;
// its tooltip, the clipboard and screen readers keep the text as sent.
TEST_F(Window, ValueWithLineBreaksShowsThemAsBlanks) {
    const std::u16string sent = u"Хэвийн\r\nбус\nбайна";
    form->View()->SetValueLabel(cycle::ValueLabel::cxLabel6, sent);
    PumpFor(20);
    const fitting::Lines shown = form->ShownLines(form->cxLabel6);
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_EQ(shown.lines[0], u"Хэвийн бус байна");
    EXPECT_FALSE(shown.cut);
    EXPECT_FALSE(shown.ShowsAsSent()) << "its tooltip gives the text as sent";
    EXPECT_EQ(form->FullText(form->cxLabel6), sent);
    EXPECT_EQ(AccessibleName(form->cxLabel6), sent);
}

}  // namespace
