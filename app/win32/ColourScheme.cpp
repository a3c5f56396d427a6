#include "ColourScheme.h"

#include "ColourContrast.h"

namespace colours {

namespace {

design::Colour System(int index) {
    const COLORREF colour = GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

}  // namespace

bool HighContrastOn() {
    HIGHCONTRASTW scheme = {};
    scheme.cbSize = sizeof scheme;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON);
}

Palette Current(bool highContrast) {
    namespace skin = design::skin;
    if (!highContrast)
        return {false,       skin::kWindow,      skin::kInformationBand,
                skin::kRule, skin::kPanel,       skin::kPanelFrame,
                skin::kText, design::kStatusRed, skin::kDots};
    // Texts, frames and the dots in the scheme's text colour on its window
    // colour; the red only where the scheme keeps it readable.
    const design::Colour window = System(COLOR_WINDOW);
    const design::Colour text = System(COLOR_WINDOWTEXT);
    return {true,   window, window, text,
            window, text,   text,   contrast::ReadableOn(window, design::kStatusRed, text),
            text};
}

}  // namespace colours
