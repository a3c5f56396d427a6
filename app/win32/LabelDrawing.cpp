#include "LabelDrawing.h"

#include "ColourScheme.h"
#include "GdiText.h"
#include "form/StatusText.h"

namespace label_drawing {
namespace {

fitting::Lines ValueLine(HDC dc, const std::u16string& text, const RECT& box) {
    return fitting::ValueLine(text, box.right - box.left, gdi::MeasureIn(dc));
}

status_text::Placed PlaceStatus(HDC dc, const std::u16string& text, const RECT& box) {
    // GDI draws the letters the font lacks from linked faces within the
    // font's own line.
    const int lineHeight = gdi::LineHeight(dc);
    return status_text::Place(
        text, box.right - box.left, box.bottom - box.top,
        [lineHeight](std::u16string_view) { return lineHeight; }, gdi::MeasureIn(dc));
}

// Selects a font, a colour and a transparent background into `dc` for a while.
class TextSetting {
public:
    TextSetting(HDC dc, HFONT font, design::Colour colour) : dc(dc) {
        before = SelectObject(dc, font);
        SetTextColor(dc, colours::Ref(colour));
        SetBkMode(dc, TRANSPARENT);
    }
    ~TextSetting() { SelectObject(dc, before); }
    TextSetting(const TextSetting&) = delete;
    TextSetting& operator=(const TextSetting&) = delete;

private:
    HDC dc;
    HGDIOBJ before;
};

}  // namespace

fitting::Lines ValueLines(const std::u16string& text, const RECT& box, HFONT font) {
    gdi::MeasuringContext measuring(font);
    return ValueLine(measuring.Get(), text, box);
}

fitting::Lines StatusLines(const std::u16string& text, const RECT& box, HFONT font) {
    gdi::MeasuringContext measuring(font);
    return PlaceStatus(measuring.Get(), text, box).lines;
}

void DrawValue(HDC dc, const RECT& box, HFONT font, const std::u16string& text,
               design::Colour colour, HBRUSH background) {
    FillRect(dc, &box, background);
    const TextSetting setting(dc, font, colour);
    const fitting::Lines shown = ValueLine(dc, text, box);
    if (shown.lines.empty()) return;
    const std::u16string& line = shown.lines.front();
    RECT area = box;
    DrawTextW(dc, gdi::Wide(line).data(), static_cast<int>(line.size()), &area,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawStatus(HDC dc, const RECT& box, HFONT font, const std::u16string& text,
                design::Colour colour, HBRUSH background) {
    FillRect(dc, &box, background);
    const TextSetting setting(dc, font, colour);
    const status_text::Placed placed = PlaceStatus(dc, text, box);
    const int lineHeight = static_cast<int>(placed.lineHeight);
    const int left = box.left + static_cast<int>(placed.left);
    int top = box.top + static_cast<int>(placed.top);
    for (const std::u16string& line : placed.lines.lines) {
        RECT row = {left, top, left + static_cast<int>(placed.width), top + lineHeight};
        DrawTextW(dc, gdi::Wide(line).data(), static_cast<int>(line.size()), &row,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        top += lineHeight;
    }
}

}  // namespace label_drawing
