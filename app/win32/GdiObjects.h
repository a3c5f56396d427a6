#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// One owner for each GDI object the window makes: made once, deleted once.
namespace gdi {

struct DeleteObjectOf {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, DeleteObjectOf>;

using Font = Owned<HFONT>;
using Brush = Owned<HBRUSH>;
using Bitmap = Owned<HBITMAP>;

// A 32-bit device-independent bitmap of `width` x `height` pixels, its rows
// from the top down, as the window's pixels are kept in memory.
inline BITMAPINFO TopDownBitmap(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace gdi
