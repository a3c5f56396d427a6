// The window's class carries the program's icon, large and small: what the
// taskbar, Alt+Tab and the Task Scheduler show for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Main.h"

namespace {

struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, drawn over white, top row first
};

// Draws `icon` at its own size over white, as a caption or taskbar would.
IconPicture Draw(HICON icon) {
    IconPicture picture;
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return picture;
    BITMAP mask = {};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    picture.width = mask.bmWidth;
    picture.height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = picture.width;
    format.bmiHeader.biHeight = -picture.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, target);
    const RECT all = {0, 0, picture.width, picture.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, picture.width, picture.height, 0, nullptr, DI_NORMAL);
    GdiFlush();
    const auto* drawn = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(drawn, drawn + picture.width * picture.height);
    for (auto& pixel : picture.pixels) pixel &= 0xFFFFFF;
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
    return picture;
}

// The logo is dark red on a transparent square: white corners, and a good
// part of the picture red.
void ExpectLogo(const IconPicture& picture) {
    ASSERT_GT(picture.width, 0);
    const auto at = [&](int x, int y) { return picture.pixels[y * picture.width + x]; };
    const int last = picture.width - 1;
    for (const auto pixel : {at(0, 0), at(last, 0), at(0, last), at(last, last)})
        EXPECT_EQ(pixel, 0xFFFFFFu) << "the corners are transparent";
    int red = 0;
    for (const auto pixel : picture.pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r > 100 && g < 80 && b < 80) ++red;
    }
    EXPECT_GT(red, picture.width * picture.height / 20) << "the logo's red";
}

TEST(WindowIcon, ClassHasTheLogoLargeAndSmall) {
    TForm1 form;
    const auto large = reinterpret_cast<HICON>(GetClassLongPtrW(form.Handle(), GCLP_HICON));
    const auto small = reinterpret_cast<HICON>(GetClassLongPtrW(form.Handle(), GCLP_HICONSM));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);

    const IconPicture largePicture = Draw(large);
    const IconPicture smallPicture = Draw(small);
    EXPECT_EQ(largePicture.width, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(largePicture.height, GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(smallPicture.width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(smallPicture.height, GetSystemMetrics(SM_CYSMICON));
    ExpectLogo(largePicture);
    ExpectLogo(smallPicture);

    // IDI_APPLICATION
    const IconPicture stock = Draw(LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    EXPECT_NE(largePicture.pixels, stock.pixels) << "Windows' generic program icon";
}

}  // namespace
