#pragma once

#include <windows.h>

#include <string_view>

#include "GdiObjects.h"
#include "form/FormDesign.h"
#include "form/TextFitting.h"

// Texts on GDI: the design's UTF-16 strings as the system's wide strings, its
// fonts made as GDI fonts, and texts measured as GDI draws them.
namespace gdi {

inline const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

inline std::wstring_view Wide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// Throws std::runtime_error when the system cannot make it.
Font MakeFont(const design::Font& font);

// The font a control draws with.
inline HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// A device context of the screen's kind with a font chosen, to measure texts.
class MeasuringContext {
public:
    explicit MeasuringContext(HFONT font);
    ~MeasuringContext();
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
    HGDIOBJ before;
};

// The width of a text on one line in the font chosen into `dc`.
fitting::Measure MeasureIn(HDC dc);
// The height of a line in the font chosen into `dc`: its ascent, descent and
// leading (status_text::LineHeight).
int LineHeight(HDC dc);

}  // namespace gdi
