// Every text of the window stays readable on what is drawn behind it, in the
// colour scheme the prefix has (in the windows-look prefix light on dark), in
// a light-on-dark scheme chosen while the window runs, and in high-contrast
// schemes: measured on what the window put on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GdiObjects.h"
#include "Main.h"
#include "StandInControl.h"
#include "WindowTestSupport.h"
#include "form/ColourContrast.h"
#include "form/FormDesign.h"
#include "form/UiThreadView.h"

namespace {

design::Colour ColourOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The window's client area as it stands on the screen.
class Capture {
public:
    explicit Capture(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width = client.right;
        height = client.bottom;
        HDC source = GetDC(window);
        HDC memory = CreateCompatibleDC(source);
        BITMAPINFO info = gdi::TopDownBitmap(width, height);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ before = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        this->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        SelectObject(memory, before);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, source);
    }

    design::Colour At(int x, int y) const {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }

    // Writes the capture as a BMP file, to look at.
    void Save(const std::string& path) const {
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof header;
        file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(&file, sizeof file, 1, out);
            std::fwrite(&header, sizeof header, 1, out);
            std::fwrite(pixels.data(), 4, pixels.size(), out);
            std::fclose(out);
        }
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Legibility {
    int inked = 0;       // pixels of the text: unlike the background
    double ratio = 1.0;  // of the text's strongest pixel to the background
};

// A text's box: its background is the colour most of it has, its ink the
// pixel that stands out most from that.
Legibility Measure(const Capture& capture, const layout::Rect& box) {
    std::map<std::uint32_t, int> counts;
    for (int y = box.top; y < box.Bottom(); ++y)
        for (int x = box.left; x < box.Right(); ++x)
            ++counts[capture.pixels[static_cast<std::size_t>(y) * capture.width + x]];
    std::uint32_t background = 0;
    int most = 0;
    for (const auto& [pixel, count] : counts)
        if (count > most) background = pixel, most = count;
    const design::Colour behind = {static_cast<std::uint8_t>(background >> 16),
                                   static_cast<std::uint8_t>(background >> 8),
                                   static_cast<std::uint8_t>(background)};
    Legibility result;
    for (int y = box.top; y < box.Bottom(); ++y)
        for (int x = box.left; x < box.Right(); ++x) {
            const double ratio = contrast::Ratio(capture.At(x, y), behind);
            if (ratio > 1.5) ++result.inked;
            result.ratio = std::max(result.ratio, ratio);
        }
    return result;
}

// System colours set for the test's process and put back after it.
class SchemeColours {
public:
    explicit SchemeColours(const std::map<int, COLORREF>& scheme) {
        for (const auto& [index, colour] : scheme) {
            indices.push_back(index);
            before.push_back(GetSysColor(index));
            after.push_back(colour);
        }
        SetSysColors(static_cast<int>(indices.size()), indices.data(), after.data());
    }
    ~SchemeColours() {
        SetSysColors(static_cast<int>(indices.size()), indices.data(), before.data());
    }
    SchemeColours(const SchemeColours&) = delete;
    SchemeColours& operator=(const SchemeColours&) = delete;

private:
    std::vector<int> indices;
    std::vector<COLORREF> before, after;
};

const std::map<int, COLORREF> kLightOnDark = {
    {COLOR_WINDOW, RGB(32, 32, 32)},  {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(45, 45, 48)}, {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_INFOBK, RGB(45, 45, 48)},  {COLOR_INFOTEXT, RGB(255, 255, 255)},
};
// Windows' "High Contrast Black" and "High Contrast White".
const std::map<int, COLORREF> kHighContrastBlack = {
    {COLOR_WINDOW, RGB(0, 0, 0)},         {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(0, 0, 0)},        {COLOR_BTNTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(26, 235, 255)}, {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
};
const std::map<int, COLORREF> kHighContrastWhite = {
    {COLOR_WINDOW, RGB(255, 255, 255)},  {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_BTNFACE, RGB(255, 255, 255)}, {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(55, 0, 110)},  {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
};

// Wine keeps no high-contrast setting (SPI_SETHIGHCONTRAST fails, and
// SPI_GETHIGHCONTRAST says off): the window is told it is on here, as the
// system would tell it, and the scheme's colours are the system's.
bool highContrastOn = false;
bool HighContrastForTest() {
    return highContrastOn;
}

// A failed cycle's window, every value and the status filled with long texts.
class WindowColours : public ::testing::Test {
protected:
    void SetUp() override { highContrastOn = false; }
    void TearDown() override {
        form.reset();
        highContrastOn = false;
    }

    void ShowFailedWindow(bool red) {
        form = std::make_unique<TForm1>(&HighContrastForTest);
        form->Show();
        PumpFor(100);
        const auto view = form->View();
        for (const design::Item& item : design::kItems)
            view->SetValueLabel(item.value, u"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db");
        view->SetStatusText(
            u"Баримт илгээх үед алдаа гарлаа: 120 — Гүйлгээний мэдээлэл буруу "
            u"байна. Татварын ерөнхий газартай холбогдоно уу.");
        if (red) view->TurnStatusRed();
        view->StopIndicator();
        view->ShowCloseButton();
        PumpFor(100);
    }

    // Turns the scheme on or off as the system says so to running windows.
    void ChangeScheme(bool highContrast) {
        highContrastOn = highContrast;
        SendMessageW(form->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        PumpFor(100);
    }

    // Every caption, value and the status, measured on the screen; the
    // status at least `statusRatio`.
    void ExpectEveryTextReadable(const char* scheme, double statusRatio = contrast::kReadable) {
        SetForegroundWindow(form->Handle());
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(100);
        const Capture capture(form->Handle());
        if (const char* folder = std::getenv("TOLVEX_WINDOW_CAPTURES"))
            capture.Save(std::string(folder) + "/" + scheme + ".bmp");
        std::vector<std::pair<std::string, HWND>> texts;
        for (std::size_t i = 0; i < design::kItems.size(); ++i) {
            texts.emplace_back(design::kItems[i].captionName, form->captions[i]);
            texts.emplace_back(design::kItems[i].valueName,
                               form->ValueLabel(design::kItems[i].value));
        }
        texts.emplace_back("lblStatus", form->lblStatus);
        for (const auto& [name, control] : texts) {
            SCOPED_TRACE(name);
            const Legibility text = Measure(capture, RectIn(form->Handle(), control));
            EXPECT_GT(text.inked, 20) << "the text shows at all";
            EXPECT_GE(text.ratio, control == form->lblStatus ? statusRatio : contrast::kReadable);
        }
    }

    testing_standin::StandInControl library = testing_standin::StandInControl::WithFile(
        R"({"checkApi": {"reply": {"success": true}, "delayMs": 1500}})");
    std::unique_ptr<TForm1> form;
};

// The design's pure red reaches 4:1 at best, on white; on the look's status
// band it stays at 3.7:1, above the 3:1 that large and bold text needs.
constexpr double kDesignsRedOnTheLook = 3.6;

TEST_F(WindowColours, LookTextsAreReadableInThePrefixsScheme) {
    ShowFailedWindow(false);
    EXPECT_EQ(form->StatusColour(), RGB(0x1f, 0x23, 0x29));
    ExpectEveryTextReadable("prefix-scheme");
    form->View()->TurnStatusRed();
    PumpFor(50);
    EXPECT_EQ(form->StatusColour(), RGB(255, 0, 0));
    ExpectEveryTextReadable("prefix-scheme-red", kDesignsRedOnTheLook);
}

// The look keeps its light backgrounds and its own dark text, whatever the
// scheme, also when the scheme changes while the window is up.
TEST_F(WindowColours, LookTextsStayReadableWhenTheSchemeTurnsDark) {
    ShowFailedWindow(false);
    const SchemeColours dark(kLightOnDark);
    PumpFor(100);
    EXPECT_EQ(form->Palette(), colours::Of(false, {})) << "the skin's colours";
    EXPECT_EQ(ColourOf(GetSysColor(COLOR_WINDOWTEXT)).red, 255) << "the scheme is light on dark";
    ExpectEveryTextReadable("light-on-dark");
    form->View()->TurnStatusRed();
    PumpFor(50);
    ExpectEveryTextReadable("light-on-dark-red", kDesignsRedOnTheLook);
}

// Turned on while the window is up, a high-contrast scheme takes over every
// colour; the red stays where the scheme's window colour lets it be read.
TEST_F(WindowColours, HighContrastSchemesGetTheSystemsColours) {
    struct Case {
        const char* name;
        const std::map<int, COLORREF>& scheme;
        COLORREF status;
    };
    const Case cases[] = {
        {"high-contrast-black", kHighContrastBlack, RGB(255, 0, 0)},
        {"high-contrast-white", kHighContrastWhite, RGB(0, 0, 0)},
    };
    for (const Case& scheme : cases) {
        SCOPED_TRACE(scheme.name);
        ShowFailedWindow(true);
        const SchemeColours colours(scheme.scheme);
        ChangeScheme(true);
        const colours::Palette& palette = form->Palette();
        EXPECT_EQ(colours::Ref(palette.informationBand), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(colours::Ref(palette.text), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(colours::Ref(palette.dots), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(form->StatusColour(), scheme.status);
        ExpectEveryTextReadable(scheme.name);

        ChangeScheme(false);
        EXPECT_EQ(form->Palette(), colours::Of(false, {})) << "the look comes back";
        EXPECT_EQ(form->StatusColour(), RGB(255, 0, 0));
        form.reset();
    }
}

}  // namespace
