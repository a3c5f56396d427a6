#include "ColourScheme.h"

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

Scheme SystemScheme() {
    return {System(COLOR_WINDOW), System(COLOR_WINDOWTEXT), System(COLOR_HIGHLIGHT)};
}

}  // namespace colours
