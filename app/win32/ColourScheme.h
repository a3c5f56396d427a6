#pragma once

#include <windows.h>

#include "form/FormDesign.h"
#include "form/Palette.h"

// The Windows colour scheme as the shared palette takes it (Palette.h): whether
// the user has turned on a high-contrast scheme, and the scheme's colours.
namespace colours {

// SPI_GETHIGHCONTRAST's answer.
bool HighContrastOn();

// The scheme's window, text and highlight colours (GetSysColor).
Scheme SystemScheme();

inline COLORREF Ref(design::Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

}  // namespace colours
