#pragma once

#include "form/FormDesign.h"

// The colours every window draws with. Normally the look's own: light
// backgrounds with the look's dark text, whatever the desktop's colour
// scheme, which may be light on dark. When the user has turned on a
// high-contrast scheme, the window yields to it wholly and takes every colour
// from the scheme; the failure's red stays only where it keeps a readable
// contrast on the scheme's window colour. Each window's system says whether
// such a scheme is on and what its colours are.
namespace colours {

// What a colour scheme of the desktop gives.
struct Scheme {
    design::Colour window;     // behind texts
    design::Colour text;       // texts, and lines drawn beside them
    design::Colour highlight;  // what is pressed or has the focus
};

struct Palette {
    design::Colour window;           // the window and the status band
    design::Colour informationBand;  // behind the captions and values
    design::Colour rule;             // under the information band; the separator
    design::Colour panel;            // the picture band, inside its frame
    design::Colour panelFrame;
    design::Colour text;       // captions, values, the status and the button's caption
    design::Colour statusRed;  // the status after certain failures
    design::Colour dots;       // the activity indicator's
    design::Colour button;
    design::Colour buttonFrame;
    design::Colour buttonHover;
    design::Colour buttonHoverFrame;
    design::Colour buttonPressed;
    design::Colour buttonPressedFrame;  // also the frame of the focused button
    bool operator==(const Palette&) const = default;
};

// The look's colours, or the scheme's when `highContrast`.
Palette Of(bool highContrast, const Scheme& scheme);

// The status text's colour: red after certain failures.
inline design::Colour StatusColour(const Palette& palette, bool red) {
    return red ? palette.statusRed : palette.text;
}

}  // namespace colours
