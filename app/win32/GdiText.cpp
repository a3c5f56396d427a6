#include "GdiText.h"

#include <algorithm>
#include <stdexcept>

namespace gdi {

Font MakeFont(const design::Font& font) {
    Font made(CreateFontW(-font.pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                          font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                          Wide(font.face)));
    if (!made) throw std::runtime_error("The system could not make the window's fonts");
    return made;
}

MeasuringContext::MeasuringContext(HFONT font) : dc(CreateCompatibleDC(nullptr)) {
    before = SelectObject(dc, font);
}

MeasuringContext::~MeasuringContext() {
    SelectObject(dc, before);
    DeleteDC(dc);
}

fitting::Measure MeasureIn(HDC dc) {
    return [dc](std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, Wide(text).data(), static_cast<int>(text.size()), &size);
        return static_cast<double>(size.cx);
    };
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
}

}  // namespace gdi
