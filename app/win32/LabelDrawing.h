#pragma once

#include <windows.h>

#include <string>

#include "form/FormDesign.h"
#include "form/TextFitting.h"

// The window's labels draw their texts themselves, as the shared fitting has
// them shown: a value on one line, right-aligned, losing its beginning to "…"
// where it does not fit; the status wrapped and centred in its band. Texts
// are plain: no '&' is taken for a mnemonic.
namespace label_drawing {

// What a label of the given client size shows of `text` in `font`.
fitting::Lines ValueLines(const std::u16string& text, const RECT& box, HFONT font);
fitting::Lines StatusLines(const std::u16string& text, const RECT& box, HFONT font);

// Draws on `box`, filled with `background` first.
void DrawValue(HDC dc, const RECT& box, HFONT font, const std::u16string& text,
               design::Colour colour, HBRUSH background);
void DrawStatus(HDC dc, const RECT& box, HFONT font, const std::u16string& text,
                design::Colour colour, HBRUSH background);

}  // namespace label_drawing
