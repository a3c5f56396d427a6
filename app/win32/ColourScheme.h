#pragma once

#include <windows.h>

#include "FormDesign.h"

// The colours the window draws with. Normally the skin's own: light
// backgrounds with the skin's dark text, whatever the desktop's colour
// scheme. When the user has turned on a high-contrast scheme, the window
// yields to it wholly and takes every colour from the system.
namespace colours {

struct Palette {
    bool highContrast = false;
    design::Colour window;           // the window and the status band
    design::Colour informationBand;  // behind the captions and values
    design::Colour rule;             // under the information band; the separator
    design::Colour panel;            // the picture band, inside its frame
    design::Colour panelFrame;
    design::Colour text;       // captions, values and the status
    design::Colour statusRed;  // the status after certain failures
    design::Colour dots;       // the activity indicator's
};

// Whether the user has turned on a high-contrast scheme (SPI_GETHIGHCONTRAST).
bool HighContrastOn();

// The skin's colours, or the system's when `highContrast`.
Palette Current(bool highContrast);

inline COLORREF Ref(design::Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

}  // namespace colours
